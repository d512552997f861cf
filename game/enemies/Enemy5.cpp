/*
 * Uses the standing set-up and sounds the death unless isHit is set.
 */
#include "game/enemies/Enemy5.h"

namespace game {

void Enemy5::SetUp() {
  Enemy::SetUp();
}

void Enemy5::Die(bool isHit) {
  Enemy::Die(isHit);
  if (!isHit) PlayDieSound(kDieSound);
}

}  // namespace game
