#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box of `size` around `center`, in the object's local space.
class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

  glm::vec3 size_{1.0f};
};

}  // namespace engine
