#include "game/camera/MainCamGamePlay.h"

namespace game {

// Placeholder bodies: the camera's behaviour lands with the gameplay camera work.
void MainCamGamePlay::onStartLevel() {}
void MainCamGamePlay::SetPlayerForCamera() {}
void MainCamGamePlay::ResetPosAndAnim() {}
void MainCamGamePlay::ResetPosChooseLv() {}
void MainCamGamePlay::StartCamera() {}
void MainCamGamePlay::EnableFollowPlayer() {}
void MainCamGamePlay::OnPlayerJumpPlatform(std::array<bool, 2>) {}
void MainCamGamePlay::OnFightBoss() {}
void MainCamGamePlay::Shake(float) {}
void MainCamGamePlay::OnHeroDie() {}

}  // namespace game
