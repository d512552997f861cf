#pragma once

#include "game/enemies/Enemy.h"

namespace game {

// A standing enemy (a heavy that stands its ground); death sound 2.
class Enemy5 : public Enemy {
 public:
  static constexpr int kDieSound = 2;

  void SetUp() override;
  void Die(bool isHit) override;
};

}  // namespace game
