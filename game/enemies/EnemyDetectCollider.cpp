/*
 * Latches isCheck on entry, so a second Player-tagged collider coming in does not call Run(true)
 * again; an exit clears the latch and stops the enemy.
 */
#include "game/enemies/EnemyDetectCollider.h"

#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/shell/KeyTag.h"

namespace game {

void EnemyDetectCollider::OnTriggerEnter(engine::Collider& other) {
  if (!enemy || isCheck || !other.CompareTag(KeyTag::Player)) return;
  isCheck = true;
  enemy->Run(true);
}

void EnemyDetectCollider::OnTriggerExit(engine::Collider& other) {
  if (!enemy || !other.CompareTag(KeyTag::Player)) return;
  isCheck = false;
  enemy->Run(false);
}

}  // namespace game
