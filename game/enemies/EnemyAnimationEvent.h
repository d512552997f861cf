#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Enemy;

// On the enemy model: the clips' "OnDie" (end of the death clip) and "DieOnAttack" (the
// exploding kind's blast) events, relayed to the enemy.
class EnemyAnimationEvent : public engine::Behaviour {
 public:
  engine::Ref<Enemy> enemy;

  void Awake() override;
  void OnDie();
  void DieOnAttack();
};

}  // namespace game
