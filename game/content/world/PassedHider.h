#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game::content {

// Hides the look (the children, not the object and its collider) of road pieces the camera has
// nearly reached: a tall crate beside the hero would otherwise sweep across the bottom of the
// view as it passes under the camera. Shown again if the camera goes back.
class PassedHider : public engine::Behaviour {
 public:
  struct Item {
    engine::Ref<engine::SceneObject> object;
    float farEnd = 0.0f;  // the piece's largest z
    // What was last applied to the children: only a change of side touches them again.
    signed char applied = -1;  // -1 none yet, else 0 hidden / 1 shown
  };
  float hideWithin = 8.0f;  // hidden once its far end is less than this ahead of the camera
  std::vector<Item> items;

  void LateUpdate() override;
};

}  // namespace game::content
