#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/System.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;  // valid until the next physics step or destruction
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// The world's physics over Bullet: one step per fixed step, after every FixedUpdate; then the
// step's contacts are compared with the last step's and the contact messages are sent (see
// Collider.h). Handlers may destroy objects, move them and switch colliders freely.
//
// Get it with world.GetSystem<PhysicsWorld>(); bodies and colliders create it when enabled.
class PhysicsWorld : public System {
 public:
  struct BodyEntry;
  struct ColliderEntry;

  // The game's gravity, in units per second squared, straight down. A runner's jump is an
  // instant upward velocity change of 12: with 36 its peak is 12^2 / (2 * 36) = 2.0 units in
  // continuous time and about 1.9 with the 50 Hz step (air time 0.67 s). Level files are
  // checked with the same figure.
  static constexpr float kDefaultGravity = 36.0f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& gravity);

  void OnFixedStep(float dt) override;

  // Brings Bullet up to date with transforms, colliders and bodies changed since the last step.
  // Steps and ray casts do it themselves.
  void SyncTransforms();

  // The closest collider along the ray within `maxDistance`; triggers only when asked.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit* hit = nullptr, bool hitTriggers = false);

  int bodyCount() const;
  int colliderCount() const;
  int contactCount() const;  // touching pairs as of the last step

  // Called by Rigidbody and Collider.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void RefreshBody(Rigidbody& body);  // mass, gravity, kinematic, drag or constraints changed
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
