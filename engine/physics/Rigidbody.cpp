/*
 * Holds a body's settings and passes changes on to PhysicsWorld. While entry_ is null the fields
 * here are all there is; once registered, Bullet's body holds the live velocities, and the fields
 * get them back when the body is removed. Setters store the value first and then call RefreshBody,
 * which reads it from here.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsEntries.h"

namespace engine {

void Rigidbody::OnEnable() {
  world().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
  // FindSystem is used because the system may already be gone, and disabling should not create a
  // new one.
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  if (entry_ != nullptr) world().GetSystem<PhysicsWorld>().RefreshBody(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  // An unchanged value returns early, since a refresh takes the body out of the world and adds it
  // again.
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (entry_ != nullptr) world().GetSystem<PhysicsWorld>().RefreshBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (entry_ != nullptr) world().GetSystem<PhysicsWorld>().RefreshBody(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  if (entry_ != nullptr) world().GetSystem<PhysicsWorld>().RefreshBody(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = angularDrag;
  if (entry_ != nullptr) world().GetSystem<PhysicsWorld>().RefreshBody(*this);
}

void Rigidbody::SetConstraints(unsigned constraints) {
  constraints_ = constraints;
  if (entry_ != nullptr) world().GetSystem<PhysicsWorld>().RefreshBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
  return entry_ != nullptr ? ToGlm(entry_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (entry_ == nullptr) {
    velocity_ = velocity;
  } else if (!isKinematic_) {
    // setLinearVelocity ignores the frozen axes, so the factor is applied by hand. A kinematic
    // body ignores the call.
    entry_->body->setLinearVelocity(ToBt(velocity) * entry_->body->getLinearFactor());
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  return entry_ != nullptr ? ToGlm(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  if (entry_ == nullptr) {
    angularVelocity_ = angularVelocity;
  } else if (!isKinematic_) {
    entry_->body->setAngularVelocity(ToBt(angularVelocity) * entry_->body->getAngularFactor());
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  // The same floor as in UpdateMass, so the results agree with the mass Bullet uses.
  const float mass = mass_ > 1e-4f ? mass_ : 1e-4f;
  if (entry_ == nullptr) {
    // Out of the world only the instant modes mean anything.
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    if (mode == ForceMode::Impulse) velocity_ += force / mass;
    return;
  }
  btRigidBody& body = *entry_->body;
  switch (mode) {
    case ForceMode::Force:
      // Forces add up until the next step, which applies them over its dt and then clears them.
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again: an acceleration of 3 on mass 2 is passed as force 6 and
      // gives 3.
      body.applyCentralForce(ToBt(force * mass));
      break;
    case ForceMode::Impulse:
      // An impulse of 6 on mass 2 changes the velocity by 3 at once.
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
}

}  // namespace engine
