#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// Holds the animation of a portrait or model shown in the interface, for whoever plays it.
class Avatar : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animationAvatar;
};

}  // namespace game
