#pragma once

#include "game/enemies/Enemy.h"

namespace game {

// The running kinds: while the hero is in the detection zone they run at it along their lane,
// until the range zone makes them stop and strike.
class EnemyRunner : public Enemy {
 public:
  float sidewaysSpeed = 0.0f;  // along the road, units per second, from the template
  float cursidewaysSpeed = 0.0f;

  void SetUp() override;
  void Run(bool _isRun) override;
  void Attack() override;
  void Update() override;
};

}  // namespace game
