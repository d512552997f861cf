/*
 * Turns an object toward the weighted point of its sources when ConstraintSystem calls Apply, and
 * leaves the rotation as it is when there is no live source or the point lies on the object.
 */
#include "engine/anim/LookAtConstraint.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ConstraintSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

int LookAtConstraint::AddSource(SceneObject& object, float sourceWeight) {
  sources.push_back({Ref<SceneObject>(object), sourceWeight});
  return static_cast<int>(sources.size()) - 1;
}

void LookAtConstraint::RemoveSource(int index) {
  if (index < 0 || index >= sourceCount()) return;
  // Later sources move down by one, so the indices AddSource gave for them no longer fit.
  sources.erase(sources.begin() + index);
}

void LookAtConstraint::Apply() {
  if (!constraintActive || weight <= 0.0f) return;
  const auto point = WeightedSourcePoint(sources);
  if (!point) return;
  Transform& t = transform();
  const glm::vec3 dir = *point - t.position();
  // Within 1e-5 units there is no usable direction to normalize.
  if (glm::dot(dir, dir) < 1e-10f) return;
  glm::vec3 up = worldUp;
  // Looking straight up or down: any up that is not parallel will do.
  if (glm::length(glm::cross(glm::normalize(dir), up)) < 1e-4f) up = glm::vec3(0, 0, 1);
  const glm::quat look =
      glm::quatLookAtLH(glm::normalize(dir), up) * Transform::QuatFromEuler(rotationOffset);
  // The blend starts from the rotation held now: at weight 0.5, 90 degrees off becomes 45, then
  // 22.5 next frame if nothing else turns it.
  t.SetRotation(weight >= 1.0f ? look : glm::slerp(t.rotation(), look, weight));
}

void LookAtConstraint::OnEnable() {
  if (registered_) return;
  world().GetSystem<ConstraintSystem>().Add(*this);
  registered_ = true;
}

void LookAtConstraint::OnDisable() {
  if (!registered_) return;
  if (auto* system = world().FindSystem<ConstraintSystem>()) system->Remove(*this);
  registered_ = false;
}

}  // namespace engine
