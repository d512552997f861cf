#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Base of the road enemies. The spawner sets `atk` and `goldRW` from the level's table rows; the
// hero's sensors read them. The variants override Die with their own death.
class Enemy : public engine::Behaviour {
 public:
  float atk = 0.0f;
  float goldRW = 0.0f;
  bool isDie = false;

  // isHit false: killed by the hero's strike; true: knocked away after running into the hero.
  virtual void Die(bool isHit);
};

}  // namespace game
