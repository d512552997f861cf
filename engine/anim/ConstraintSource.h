#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// An object a constraint follows, with its share of the pull.
struct ConstraintSource {
  Ref<SceneObject> object;
  float weight = 1.0f;
};

// The weighted mean of the sources' world positions; nothing when no live source has weight.
inline std::optional<glm::vec3> WeightedSourcePoint(const std::vector<ConstraintSource>& sources) {
  glm::vec3 sum(0.0f);
  float total = 0.0f;
  for (const ConstraintSource& s : sources) {
    if (!s.object || s.weight <= 0.0f) continue;
    sum += s.object->transform().position() * s.weight;
    total += s.weight;
  }
  if (total <= 0.0f) return std::nullopt;
  return sum / total;
}

}  // namespace engine
