#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerParrent;

// The forward sensor: keeps the hero's list of enemies in front, oldest first.
class PlayerBodyColliderForward : public engine::Behaviour {
 public:
  engine::Ref<PlayerParrent> playerParrent;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
