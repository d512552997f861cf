/*
 * Starts the attack on the first Player-tagged entry; isAttack is not cleared here, so later
 * entries are ignored.
 */
#include "game/enemies/EnemyRangeCollider.h"

#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/shell/KeyTag.h"

namespace game {

void EnemyRangeCollider::OnTriggerEnter(engine::Collider& other) {
  if (!enemy || isAttack || !other.CompareTag(KeyTag::Player)) return;
  isAttack = true;
  enemy->Attack();
}

}  // namespace game
