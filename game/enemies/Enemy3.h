#pragma once

#include "game/enemies/EnemyRunner.h"

namespace game {

// A runner; death sound 2.
class Enemy3 : public EnemyRunner {
 public:
  static constexpr int kDieSound = 2;

  void SetUp() override;
  void Die(bool isHit) override;
};

}  // namespace game
