#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

enum class ForceMode {
  Force,           // mass-dependent, spread over the next step
  Acceleration,    // mass-independent, spread over the next step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

// Axes a body may not move along or turn about (combine with |).
enum RigidbodyConstraints : unsigned {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

// A physics body on its object. Its shape is made of the colliders on the object and on its
// children (children that carry a body of their own form that body instead).
//
// A dynamic body falls and is pushed by contacts; after every physics step its motion is written
// to the transform. Code may still move the transform (run, tween, re-parent): the body is then
// placed there before the next step and keeps its velocity. A kinematic body follows its transform
// only and pushes dynamic bodies out of the way. The centre of mass is the object's origin.
class Rigidbody : public Behaviour {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  // Fractions of the velocity lost per second (0 = none).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  unsigned constraints() const { return constraints_; }
  void SetConstraints(unsigned constraints);

  // World space; angular velocity in radians per second.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  unsigned constraints_ = kFreezeNone;
  // Kept here while the body is out of the physics world.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  PhysicsWorld::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
