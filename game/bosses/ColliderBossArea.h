#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Boss;
class BossArea;

// The arena's start trigger: the first touch of the hero opens the arena and, a moment later,
// starts the boss's attacks. Later touches are ignored.
class ColliderBossArea : public engine::Behaviour {
 public:
  static constexpr float kFirstAttackDelay = 3.5f;

  engine::Ref<Boss> boss;
  engine::Ref<BossArea> bossArea;

  void OnTriggerEnter(engine::Collider& other) override;

  bool isCheckPlayer() const { return isCheckPlayer_; }

 private:
  bool isCheckPlayer_ = false;
};

}  // namespace game
