/*
 * Recomputes the local pose each frame from the one stored in Start plus elapsed time, so errors
 * don't pile up; the sine's absolute value makes the bob bounce upwards only, twice per cycle.
 */
#include "game/content/DemoMotion.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void DemoMotion::Start() {
  basePosition_ = transform().localPosition();
  baseEuler_ = transform().localEulerAngles();
}

void DemoMotion::Update() {
  time_ += engine::Time::deltaTime;
  engine::Transform& t = transform();
  t.SetLocalPosition(
      basePosition_ +
      glm::vec3(0.0f, bobHeight * std::abs(std::sin(time_ * bobSpeed + phase)), 0.0f));
  glm::vec3 euler = baseEuler_;
  euler.y += spinDegreesPerSecond * time_;
  euler.x += swingDegrees * std::sin(time_ * swingSpeed + phase);
  t.SetLocalEulerAngles(euler);
}

}  // namespace game
