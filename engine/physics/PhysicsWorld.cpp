/*
 * Keeps a Bullet world in line with the scene's bodies and colliders and reports their contacts.
 * Adding a body or collider creates an entry that Impl owns and entry_ points to; null means not
 * registered, and the add and remove calls test it first. A fixed step pushes transforms into
 * Bullet, simulates, writes poses back, compares the touching pairs and only then runs handlers.
 * Removal swaps the last entry into the freed slot, so an entry's index must match its place in
 * the vector.
 */
#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

PhysicsWorld::PhysicsWorld(World& world) : System(world), impl_(std::make_unique<Impl>()) {
  impl_->dynamics.setGravity(btVector3(0, -kDefaultGravity, 0));
}

// Impl declares its entries after the dynamics world, so they are destroyed before it; Bullet must
// let go of their objects here first. A solid collider of a body has no object of its own and
// leaves with the body's compound.
PhysicsWorld::~PhysicsWorld() {
  // The world destroys objects before systems, so normally nothing is left here.
  for (auto& entry : impl_->colliders) {
    entry->collider->transform().WatchNextDrop(nullptr);  // the list goes with this world
    if (entry->object != nullptr) impl_->dynamics.removeCollisionObject(entry->object.get());
    entry->collider->entry_ = nullptr;
    entry->collider->attachedRigidbody_ = nullptr;
  }
  for (auto& entry : impl_->bodies) {
    if (entry->inWorld) impl_->dynamics.removeRigidBody(entry->body.get());
    entry->rigidbody->entry_ = nullptr;
  }
}

glm::vec3 PhysicsWorld::gravity() const {
  return ToGlm(impl_->dynamics.getGravity());
}

// ConfigureBody flags kinematic bodies and those with gravity switched off, and Bullet passes them
// over here.
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->dynamics.setGravity(ToBt(gravity));  // bodies without gravity keep theirs (zero)
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}

// Includes colliders whose BuildShape gave null: they stay registered without a shape.
int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}

int PhysicsWorld::contactCount() const {
  return static_cast<int>(impl_->contacts.size());
}

// The first part of a fixed step alone: no time passes and no contacts are compared.
void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

void PhysicsWorld::OnFixedStep(float dt) {
  Impl& impl = *impl_;
  ++impl.step;
  impl.Sync();
  // Zero substeps makes Bullet advance once by exactly dt, with no time carried over to the next
  // call.
  impl.dynamics.stepSimulation(dt, 0, dt);
  // Also records the written poses, so the next SyncBody does not take simulated motion for a move
  // made by code.
  impl.WriteBack();
  impl.CollectTouches();
  impl.Compare();
  // Events are copied out first: handlers may add, remove and move colliders.
  std::vector<Event> events;
  events.swap(impl.events);
  std::vector<Event> pending;
  pending.swap(impl.pendingExits);
  impl.Dispatch(pending);
  impl.Dispatch(events);
  // A handler that disables a collider can queue more exits; they go out in this step, round by
  // round until none are left.
  while (!impl.pendingExits.empty()) {
    pending.clear();
    pending.swap(impl.pendingExits);
    impl.Dispatch(pending);
  }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.entry_ != nullptr) return;
  Impl& impl = *impl_;
  if (impl.bodyByObject.count(&rb.gameObject()) != 0) {
    Log::Error("Object '" + rb.gameObject().name() +
               "' already has a Rigidbody; the second is ignored");
    return;
  }
  auto entry = std::make_unique<BodyEntry>();
  entry->rigidbody = &rb;
  entry->index = impl.bodies.size();
  const Transform& t = rb.transform();
  entry->lastPosition = t.position();
  entry->lastRotation = t.rotation();
  entry->scale = t.lossyScale();
  // Mass 1 and the placeholder only serve construction; ConfigureBody sets the real ones. There is
  // no motion state, so WriteBack reads the pose from the body.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl.placeholder);
  info.m_startWorldTransform = BtPose(entry->lastPosition, entry->lastRotation);
  entry->body = std::make_unique<btRigidBody>(info);
  entry->body->setUserPointer(entry.get());
  entry->body->setUserIndex(kBodyTag);
  BodyEntry& ref = *entry;
  rb.entry_ = &ref;
  impl.bodyByObject[&rb.gameObject()] = &ref;
  impl.bodies.push_back(std::move(entry));
  impl.ConfigureBody(ref);
  impl.AddToWorld(ref);
  // RemoveBody saves into these fields, so a body that leaves and returns can resume its motion.
  ref.body->setLinearVelocity(ToBt(rb.velocity_));
  ref.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  // Colliders below the new body join it.
  for (Collider* collider : rb.gameObject().GetBehavioursInChildren<Collider>(true)) {
    // FindBody stops at the nearest body upwards, so colliders under a nested body stay with that
    // one.
    if (collider->entry_ != nullptr && impl.FindBody(*collider) != collider->entry_->body) {
      impl.Rehome(*collider->entry_);
    }
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodyEntry* entry = rb.entry_;
  if (entry == nullptr) return;
  Impl& impl = *impl_;
  rb.velocity_ = ToGlm(entry->body->getLinearVelocity());
  rb.angularVelocity_ = ToGlm(entry->body->getAngularVelocity());
  // Must precede the loop, or FindBody would hand the colliders back to this body.
  impl.bodyByObject.erase(&rb.gameObject());
  for (auto& collider : impl.colliders) {
    if (collider->body == entry) impl.Rehome(*collider);
  }
  // Only after the loop: losing its last solid collider makes Detach rebuild the body, which puts
  // it back into the world.
  if (entry->inWorld) impl.dynamics.removeRigidBody(entry->body.get());
  rb.entry_ = nullptr;
  const size_t index = entry->index;
  // Removing index 0 of three moves the last entry to slot 0 and sets its index from 2 to 0;
  // pop_back then frees the removed one.
  if (index + 1 != impl.bodies.size()) {
    std::swap(impl.bodies[index], impl.bodies.back());
    impl.bodies[index]->index = index;
  }
  impl.bodies.pop_back();
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
  if (rb.entry_ == nullptr) return;
  btRigidBody& body = *rb.entry_->body;
  const btVector3 velocity = body.getLinearVelocity();
  const btVector3 angular = body.getAngularVelocity();
  impl_->Rebuild(*rb.entry_);
  if (rb.isKinematic()) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // Frozen axes lose their speed: (3, -2, 0) with Y frozen has factor (1, 0, 1) and becomes (3,
    // 0, 0).
    body.setLinearVelocity(velocity * body.getLinearFactor());
    body.setAngularVelocity(angular * body.getAngularFactor());
  }
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.entry_ != nullptr) return;
  Impl& impl = *impl_;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->index = impl.colliders.size();
  entry->body = impl.FindBody(collider);
  ColliderEntry& ref = *entry;
  collider.entry_ = &ref;
  impl.colliders.push_back(std::move(entry));
  // Sync learns of moved transforms by address and wakes their quiet colliders through this map.
  impl.collidersByTransform.emplace(&collider.transform(), &ref);
  impl.Attach(ref);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderEntry* entry = collider.entry_;
  if (entry == nullptr) {
    // Left earlier and destroyed before the next step: its partners hear of the end now.
    if (collider.isDestroying() && !world_.isShuttingDown()) impl_->DispatchPendingFor(collider);
    return;
  }
  Impl& impl = *impl_;
  // Both calls read the entry, which pop_back frees below.
  impl.Detach(*entry);
  impl.Forget(*entry);
  collider.entry_ = nullptr;
  const size_t index = entry->index;
  if (index + 1 != impl.colliders.size()) {
    std::swap(impl.colliders[index], impl.colliders.back());
    impl.colliders[index]->index = index;
  }
  impl.colliders.pop_back();
  impl.EndContacts(collider);
  // A collider being destroyed will not be there at the next step: its partners hear now.
  // Tearing the whole world down tells nobody.
  if (world_.isShuttingDown()) {
    impl.pendingExits.clear();
  } else if (collider.isDestroying()) {
    // Last, because handlers may add or remove colliders themselves and need the lists consistent.
    impl.DispatchPendingFor(collider);
  }
}

}  // namespace engine
