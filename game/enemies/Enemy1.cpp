/*
 * Adds a sound to the base death, played only when the enemy wasn't knocked away.
 */
#include "game/enemies/Enemy1.h"

namespace game {

void Enemy1::SetUp() {
  Enemy::SetUp();
}

void Enemy1::Die(bool isHit) {
  Enemy::Die(isHit);
  if (!isHit) PlayDieSound(kDieSound);
}

}  // namespace game
