#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerParrent;

// The body sensor, on the body collider: deadly contacts, enemy hits, gold, the boss area and the
// tutorial zones.
class PlayerBodyCollider : public engine::Behaviour {
 public:
  static constexpr float kBossControlDelay = 3.0f;
  static constexpr int kGoldPickup = 5;

  engine::Ref<PlayerParrent> playerParrent;
  bool isFightBoss = false;
  bool isLose = false;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

 private:
  void EnterBossArea();
  void PickGold(engine::Collider& gold);
};

}  // namespace game
