#pragma once

#include <deque>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

// A ribbon left behind by a moving object: a point is dropped each frame the object has moved
// at least `minVertexDistance`, and each point fades over `time` seconds. Switching `emitting`
// off stops new points while the old ones fade; disabling the behaviour removes the trail.
class TrailRenderer : public Behaviour {
 public:
  struct Point {
    glm::vec3 position;
    float age;
  };

  float time = 0.35f;  // seconds a point lives
  float startWidth = 0.5f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool additive = true;

  const std::deque<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }
  // Ages the points by `dt` and records the current position; LateUpdate calls it.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::deque<Point> points_;  // oldest first
};

}  // namespace engine
