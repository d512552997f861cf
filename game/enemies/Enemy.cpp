#include "game/enemies/Enemy.h"

namespace game {

void Enemy::Die(bool /*isHit*/) {
  isDie = true;
}

}  // namespace game
