#pragma once

// Bullet-side records of bodies and colliders. Only the physics sources include this header.

#include <cstddef>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsWorld::BodyEntry {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  btCompoundShape compound{false};  // the solid colliders; a placeholder stands in while empty
  int solidCount = 0;
  bool inWorld = false;
  // The transform's pose as last pushed to or written from Bullet: a difference means code moved
  // the object.
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};  // the object's world scale, applied to its colliders
  size_t index = 0;
};

struct PhysicsWorld::ColliderEntry {
  Collider* collider = nullptr;
  BodyEntry* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  // Own Bullet object of static colliders and of triggers (a trigger must not push, so it never
  // joins its body's compound).
  std::unique_ptr<btCollisionObject> object;
  bool trigger = false;
  bool inCompound = false;
  // World matrix (own object) or matrix relative to the body (compound child) last applied.
  glm::mat4 matrix{0.0f};
  glm::vec3 shapeScale{0.0f};
  int shapeVersion = -1;
  size_t chainHash = 0;  // identifies the chain of parents: a change may mean a new body
  // The chain's transform versions and the body's scale when `matrix` was last made from them:
  // while they hold, the collider has not moved and is left alone.
  uint64_t chainVersion = 0;
  glm::vec3 bodyScale{0.0f};
  // Set when the chain was last found unchanged, with the collider transform's world pose then
  // cached and watched: until that pose is dropped (anything here or above moved) or the collider
  // itself changes, the entry is not looked at.
  bool quiet = false;
  size_t index = 0;
};

inline btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine
