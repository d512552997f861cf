#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game::content {

// Turns many pick-ups about their up axis from one behaviour (cheaper than one behaviour each).
// Items that are gone are skipped and dropped now and then.
class Spinner : public engine::Behaviour {
 public:
  float degreesPerSecond = 150.0f;
  float bobHeight = 0.08f;
  float bobSpeed = 3.0f;
  std::vector<engine::Ref<engine::SceneObject>> items;

  void Update() override;

 private:
  float angle_ = 0.0f;
  float time_ = 0.0f;
};

}  // namespace game::content
