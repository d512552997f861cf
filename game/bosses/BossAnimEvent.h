#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Boss;

// On the boss model: the attack clips raise "EndAttack" here once per attack.
class BossAnimEvent : public engine::Behaviour {
 public:
  static constexpr float kNextAttackDelay = 2.0f;

  engine::Ref<Boss> boss;

  void Awake() override;
  void EndAttack();
};

}  // namespace game
