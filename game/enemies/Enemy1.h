#pragma once

#include "game/enemies/Enemy.h"

namespace game {

// A standing enemy (stands and swings a club); death sound 0.
class Enemy1 : public Enemy {
 public:
  static constexpr int kDieSound = 0;

  void SetUp() override;
  void Die(bool isHit) override;
};

}  // namespace game
