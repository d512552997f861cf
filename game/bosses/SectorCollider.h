#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Sector;

// On a piece's trigger: tells the piece whether the hero's foot is inside it.
class SectorCollider : public engine::Behaviour {
 public:
  engine::Ref<Sector> sector;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // A hidden piece hears no exit; it touches nothing until shown again, when contacts begin anew.
  void OnDisable() override;
};

}  // namespace game
