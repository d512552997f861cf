#pragma once

#include "game/enemies/Enemy.h"

namespace game {

// A standing enemy (stands behind its shield); death sound 3.
class Enemy2 : public Enemy {
 public:
  static constexpr int kDieSound = 3;

  void SetUp() override;
  void Die(bool isHit) override;
};

}  // namespace game
