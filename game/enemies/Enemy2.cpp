/*
 * Plays the death sound after the shared death, except when isHit.
 */
#include "game/enemies/Enemy2.h"

namespace game {

void Enemy2::SetUp() {
  Enemy::SetUp();
}

void Enemy2::Die(bool isHit) {
  Enemy::Die(isHit);
  if (!isHit) PlayDieSound(kDieSound);
}

}  // namespace game
