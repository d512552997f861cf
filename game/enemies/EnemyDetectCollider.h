#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Enemy;

// The detection zone: the hero's body coming in starts a running enemy, leaving stops it. It
// re-arms each time the hero leaves.
class EnemyDetectCollider : public engine::Behaviour {
 public:
  engine::Ref<Enemy> enemy;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool isCheck = false;
};

}  // namespace game
