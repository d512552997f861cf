#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Enemy;

// The range zone: the hero's body coming in starts the enemy's attack, once per enemy.
class EnemyRangeCollider : public engine::Behaviour {
 public:
  engine::Ref<Enemy> enemy;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool isAttack = false;
};

}  // namespace game
