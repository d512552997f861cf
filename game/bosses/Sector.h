#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// One 15 degree piece of the attack telegraph; its child 0 is the fill that grows to full size.
class Sector : public engine::Behaviour {
 public:
  bool isHavePlayer = false;  // the hero's foot is inside
};

}  // namespace game
