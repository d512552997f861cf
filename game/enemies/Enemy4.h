#pragma once

#include "game/enemies/EnemyRunner.h"

namespace game {

// A runner; death sound 1.
class Enemy4 : public EnemyRunner {
 public:
  static constexpr int kDieSound = 1;

  void SetUp() override;
  void Die(bool isHit) override;
};

}  // namespace game
