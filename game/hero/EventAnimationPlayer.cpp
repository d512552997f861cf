/*
 * Passes the clip message "End" to Player::EndAnimation, which lets jumps through again.
 */
#include "game/hero/EventAnimationPlayer.h"

#include "game/hero/Player.h"

namespace game {

void EventAnimationPlayer::Awake() {
  OnMessage("End", [this] { End(); });
}

void EventAnimationPlayer::End() {
  if (player) player->EndAnimation();
}

}  // namespace game
