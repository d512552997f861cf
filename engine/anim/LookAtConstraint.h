#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/ConstraintSource.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Turns its object's forward (+z) toward the weighted mean of its sources, then by
// `rotationOffset` (Euler degrees, in its own space). With `weight` below 1 it blends from the
// rotation it had toward the constrained one. Inactive, it leaves the rotation alone. Runs in
// the late phase after the follow rigs (ConstraintSystem).
class LookAtConstraint : public Behaviour {
 public:
  std::vector<ConstraintSource> sources;
  glm::vec3 rotationOffset{0.0f};
  glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
  float weight = 1.0f;
  bool constraintActive = true;

  int AddSource(SceneObject& object, float sourceWeight = 1.0f);  // returns its index
  void RemoveSource(int index);                                   // out of range: nothing
  int sourceCount() const { return static_cast<int>(sources.size()); }

  void Apply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace engine
