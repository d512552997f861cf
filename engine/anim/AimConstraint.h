#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/ConstraintSource.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Points `aimVector` (in its object's space) at the weighted mean of its sources, keeping
// `upVector` as close to `worldUp` as it can; then turns by `rotationOffset`. For a world-space
// health bar facing the camera, aim its back (0, 0, -1) at the camera. Runs after the follow
// rigs and look-at constraints (ConstraintSystem).
class AimConstraint : public Behaviour {
 public:
  std::vector<ConstraintSource> sources;
  glm::vec3 aimVector{0.0f, 0.0f, 1.0f};
  glm::vec3 upVector{0.0f, 1.0f, 0.0f};
  glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
  glm::vec3 rotationOffset{0.0f};
  float weight = 1.0f;
  bool constraintActive = true;

  int AddSource(SceneObject& object, float sourceWeight = 1.0f);
  void RemoveSource(int index);
  int sourceCount() const { return static_cast<int>(sources.size()); }

  void Apply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace engine
