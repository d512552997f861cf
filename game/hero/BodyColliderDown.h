#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerParrent;

// The foot sensor: the hero is on the ground while it touches the road.
class BodyColliderDown : public engine::Behaviour {
 public:
  engine::Ref<PlayerParrent> playerParrent;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
