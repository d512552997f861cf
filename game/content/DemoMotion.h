#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

// Small looping motions for the demo scene: a spin, a bob and a swing about local x, all on
// top of the pose the object was built with.
class DemoMotion : public engine::Behaviour {
 public:
  float spinDegreesPerSecond = 0.0f;
  float bobHeight = 0.0f;
  float bobSpeed = 0.0f;
  float swingDegrees = 0.0f;
  float swingSpeed = 0.0f;
  float phase = 0.0f;  // radians

  void Start() override;
  void Update() override;

 private:
  glm::vec3 basePosition_{0.0f};
  glm::vec3 baseEuler_{0.0f};
  float time_ = 0.0f;
};

}  // namespace game
