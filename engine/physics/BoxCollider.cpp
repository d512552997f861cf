#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsEntries.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
  if (size_ == size) return;
  size_ = size;
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
  // A flat or zero-scaled box still needs some thickness for Bullet.
  const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f));
  return std::make_unique<btBoxShape>(ToBt(half));  // Bullet keeps the margin inside small boxes
}

}  // namespace engine
