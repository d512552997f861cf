/*
 * Runner set-up, with a death sound added only when isHit is false.
 */
#include "game/enemies/Enemy4.h"

namespace game {

void Enemy4::SetUp() {
  EnemyRunner::SetUp();
}

void Enemy4::Die(bool isHit) {
  Enemy::Die(isHit);
  if (!isHit) PlayDieSound(kDieSound);
}

}  // namespace game
