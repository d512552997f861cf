/*
 * Launches the hero on first contact and hands it back when the path completes. OnTriggerEnter
 * parents the hero root here and calls JumpPlatform(true); JumpDone restores the old parent and
 * calls JumpPlatform(false) with the same isUp.
 */
#include "game/hero/JumpPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenPath.h"
#include "game/audio/SoundManager.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeyTag.h"

namespace game {

void JumpPoint::Start() {
  if (!jumpPath || jumpPath->waypoints.empty()) return;
  // True when the path ends no higher than it starts: y 3 to y 1 gives true, y 1 to y 3 gives
  // false.
  isUp = jumpPath->waypoints.front().y >= jumpPath->waypoints.back().y;
}

void JumpPoint::OnTriggerEnter(engine::Collider& other) {
  if (isJump || !other.CompareTag(KeyTag::Player)) return;
  if (EffectPoint) EffectPoint->SetActive(false);
  isJump = true;
  if (GamePlayManager::instance) playerParrent = GamePlayManager::instance->playerParrent;
  if (!playerParrent) playerParrent.Reset(other.gameObject().GetBehaviourInParent<PlayerParrent>());
  if (!playerParrent) return;
  engine::Transform& hero = playerParrent->transform();
  // The parent is saved before SetParent replaces it, since JumpDone needs it.
  levelGO.Reset(hero.parent() != nullptr ? &hero.parent()->gameObject() : nullptr);
  hero.SetParent(&transform(), true);
  hero.SetLocalPosition(glm::vec3(0.0f, kRideHeight, 0.0f));
  playerParrent->JumpPlatform(true, isUp);
  if (jumpPath) {
    jumpPath->OnComplete([this] { JumpDone(); });
    jumpPath->Play();
  } else {
    // Without a path the ride ends within this same call.
    JumpDone();
  }
  if (SoundManager::instance) SoundManager::instance->PlayJump();
}

void JumpPoint::JumpDone() {
  if (!playerParrent) return;
  engine::Transform* level = levelGO ? &levelGO->transform() : nullptr;
  playerParrent->transform().SetParent(level, true);
  playerParrent->JumpPlatform(false, isUp);
}

}  // namespace game
