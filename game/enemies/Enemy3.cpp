/*
 * Sets up as a runner; a death without isHit adds the sound.
 */
#include "game/enemies/Enemy3.h"

namespace game {

void Enemy3::SetUp() {
  EnemyRunner::SetUp();
}

void Enemy3::Die(bool isHit) {
  Enemy::Die(isHit);
  if (!isHit) PlayDieSound(kDieSound);
}

}  // namespace game
