/*
 * Turns an object so that a local axis points at the weighted point of its sources. Enabling and
 * disabling add it to and remove it from ConstraintSystem, with registered_ guarding against doing
 * either twice. Apply only writes the rotation, and leaves it alone when there is no usable
 * direction.
 */
#include "engine/anim/AimConstraint.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ConstraintSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A rotation taking +z to `forward` and +y as near `up` as it goes.
glm::quat Basis(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 u = up;
  // With `up` parallel to `forward` the look rotation is undefined, so another axis steps in: a
  // forward of (0, 1, 0) gets +z, one of (1, 0, 0) gets +y.
  if (glm::length(glm::cross(f, u)) < 1e-4f)
    u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  return glm::quatLookAtLH(f, u);
}

}  // namespace

int AimConstraint::AddSource(SceneObject& object, float sourceWeight) {
  sources.push_back({Ref<SceneObject>(object), sourceWeight});
  return static_cast<int>(sources.size()) - 1;
}

// Removing a source shifts the later ones down, so indices from AddSource above this one drop by
// one.
void AimConstraint::RemoveSource(int index) {
  if (index < 0 || index >= sourceCount()) return;
  sources.erase(sources.begin() + index);
}

void AimConstraint::Apply() {
  if (!constraintActive || weight <= 0.0f) return;
  if (glm::dot(aimVector, aimVector) < 1e-10f) return;
  const auto point = WeightedSourcePoint(sources);
  if (!point) return;
  Transform& t = transform();
  const glm::vec3 dir = *point - t.position();
  if (glm::dot(dir, dir) < 1e-10f) return;
  // World basis toward the target, times the inverse of the local aim basis.
  const glm::quat aim = Basis(dir, worldUp) * glm::inverse(Basis(aimVector, upVector)) *
                        Transform::QuatFromEuler(rotationOffset);
  // A partial weight starts from the present rotation on each call: at 0.5, with nothing else
  // turning the object, half the remaining angle is left, then a quarter.
  t.SetRotation(weight >= 1.0f ? aim : glm::slerp(t.rotation(), aim, weight));
}

void AimConstraint::OnEnable() {
  if (registered_) return;
  world().GetSystem<ConstraintSystem>().Add(*this);
  registered_ = true;
}

void AimConstraint::OnDisable() {
  if (!registered_) return;
  if (auto* system = world().FindSystem<ConstraintSystem>()) system->Remove(*this);
  registered_ = false;
}

}  // namespace engine
