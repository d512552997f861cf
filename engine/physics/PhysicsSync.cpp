// Bringing Bullet up to date with the scene (bodies, colliders and where they sit) before a step,
// and the moved bodies back into their transforms after it.

#include <algorithm>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

struct Chain {
  glm::mat4 matrix{1.0f};
  size_t hash = 0;
  uint64_t version = 0;  // sum of the versions of the transforms multiplied in
};

// A hash of the whole chain of parents of `t` and the versions of the part of it below `stop`
// (exclusive; all of it when null): cheap, and enough to tell whether the matrix changed.
Chain Key(const Transform& t, const Transform* stop) {
  Chain chain;
  bool multiplying = true;
  for (const Transform* p = &t; p != nullptr; p = p->parent()) {
    chain.hash = (chain.hash ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
    if (p == stop) multiplying = false;
    if (multiplying) chain.version += p->version();
  }
  return chain;
}

// The matrix of `t` relative to `stop` (world space when null), with the key of the chain.
Chain Walk(const Transform& t, const Transform* stop) {
  Chain chain = Key(t, stop);
  for (const Transform* p = &t; p != nullptr && p != stop; p = p->parent()) {
    chain.matrix = p->LocalMatrix() * chain.matrix;
  }
  return chain;
}

struct Pose {
  btTransform transform;
  glm::vec3 scale{1.0f};
};

// Splits a matrix without shear into a rigid pose (placing `center`) and a scale.
Pose Decompose(const glm::mat4& m, const glm::vec3& center) {
  glm::vec3 axes[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
  glm::vec3 scale;
  for (int i = 0; i < 3; ++i) {
    scale[i] = glm::length(axes[i]);
    // An axis scaled to nothing has no direction left; a unit axis stands in for it and avoids the
    // division by zero.
    axes[i] = scale[i] > 1e-8f ? axes[i] / scale[i] : glm::vec3(i == 0, i == 1, i == 2);
  }
  // A quaternion cannot hold a mirroring, so one axis is flipped and the sign moves into the
  // scale. With scale (1, -1, 1) the lengths are all 1 and the determinant is -1; the result is
  // half a turn about z with scale (-1, 1, 1), which multiplies back to the same matrix.
  if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0.0f) {  // mirrored
    axes[0] = -axes[0];
    scale.x = -scale.x;
  }
  const glm::quat rotation = glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2]));
  Pose pose;
  pose.transform.setRotation(ToBt(glm::normalize(rotation)));
  // The centre goes through the whole matrix, scale included: a centre of (1, 0, 0) under a scale
  // of 3 ends up 3 units from the origin of the matrix.
  pose.transform.setOrigin(ToBt(glm::vec3(m * glm::vec4(center, 1.0f))));
  pose.scale = scale;
  return pose;
}

// The lengths taken from a turning matrix differ in their last digits, and an exact comparison
// would rebuild the shape for that. The tolerance is relative with a floor: 1e-6 for scales up to
// 1, 1e-5 for a scale of 10.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z}) <=
         1e-6f * std::max({1.0f, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
}

}  // namespace

// The search starts at the collider's own object and goes up, so the nearest body wins when bodies
// are nested. Null means the collider is static.
BodyEntry* PhysicsWorld::Impl::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
    const auto it = bodyByObject.find(&t->gameObject());
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::UpdateMass(BodyEntry& entry) {
  const Rigidbody& rb = *entry.rigidbody;
  btRigidBody& body = *entry.body;
  // Bullet reads mass 0 as immovable, so a dynamic body gets at least 1e-4.
  const float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  // The inertia comes from the shape the body has at this moment; call this again whenever the
  // shape or its children change.
  if (mass > 0.0f) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  if (rb.isKinematic()) {
    // setMassProps marks a massless body static; a kinematic one must stay movable.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  body.updateInertiaTensor();
}

void PhysicsWorld::Impl::ConfigureBody(BodyEntry& entry) {
  const Rigidbody& rb = *entry.rigidbody;
  btRigidBody& body = *entry.body;
  // Both flags are cleared first so that a body that stops being kinematic becomes dynamic again;
  // UpdateMass sets what a kinematic one needs.
  body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
  // Must come before UpdateMass, which reads the shape. An empty compound has no extent to take an
  // inertia from, so the placeholder serves until the first solid collider joins.
  body.setCollisionShape(entry.solidCount > 0 ? static_cast<btCollisionShape*>(&entry.compound)
                                              : &placeholder);
  UpdateMass(entry);
  body.setDamping(std::clamp(rb.drag(), 0.0f, 1.0f), std::clamp(rb.angularDrag(), 0.0f, 1.0f));
  const unsigned c = rb.constraints();
  body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                 (c & kFreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                  (c & kFreezeRotationZ) ? 0 : 1));
  // Without the flag, adding the body to the world or changing the world's gravity would overwrite
  // the zero gravity set below.
  if (rb.useGravity() && !rb.isKinematic()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(dynamics.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::AddToWorld(BodyEntry& entry) {
  // A body without solid colliders still moves but meets nothing.
  const bool solid = entry.solidCount > 0;
  // With group and mask 0 the pair filter refuses every partner.
  dynamics.addRigidBody(entry.body.get(), solid ? kGroupBody : 0, solid ? kGroupAll : 0);
  // Sleeping bodies would miss transforms moved under them; the game has few bodies.
  entry.body->forceActivationState(DISABLE_DEACTIVATION);
  entry.inWorld = true;
}

// Group and mask are fixed when a body is added, so going from no solid colliders to some, or
// back, takes a removal and a new add. The btRigidBody itself stays the same object.
void PhysicsWorld::Impl::Rebuild(BodyEntry& entry) {
  if (entry.inWorld) dynamics.removeRigidBody(entry.body.get());
  entry.inWorld = false;
  ConfigureBody(entry);
  AddToWorld(entry);
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& entry) {
  const Transform& t = entry.rigidbody->transform();
  // Refreshed before the early return, because a change of scale alone moves neither position nor
  // rotation, yet SyncCollider needs it.
  entry.scale = t.lossyScale();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  // Exact comparison works because WriteBack stores what the transform returns after being set. A
  // difference therefore means that something else moved the object.
  if (position == entry.lastPosition && rotation == entry.lastRotation) return;
  entry.lastPosition = position;
  entry.lastRotation = rotation;
  btRigidBody& body = *entry.body;
  if (entry.rigidbody->isKinematic()) {
    // Bullet derives the kinematic velocity from the move, so bodies it pushes get carried along.
    body.setWorldTransform(BtPose(position, rotation));
  } else {
    // This also moves Bullet's interpolation pose and keeps the velocity, so a body that is placed
    // elsewhere carries on at its old speed.
    body.setCenterOfMassTransform(BtPose(position, rotation));
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& entry : bodies) {
    Rigidbody& rb = *entry->rigidbody;
    // The scene drives kinematic bodies; their pose goes into Bullet and not back.
    if (rb.isKinematic()) continue;
    const btTransform& pose = entry->body->getWorldTransform();
    Transform& t = rb.transform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    // With all three rotation axes frozen the transform keeps its own rotation, untouched by
    // conversion to Bullet and back.
    if ((rb.constraints() & kFreezeRotation) != kFreezeRotation) {
      t.SetRotation(ToGlm(pose.getRotation()));
    }
    entry->lastPosition = t.position();
    entry->lastRotation = t.rotation();
  }
}

// Colliders

void PhysicsWorld::Impl::PlaceCollider(ColliderEntry& entry, const glm::mat4& matrix, bool force) {
  Collider& collider = *entry.collider;
  // For a solid collider of a body the matrix is relative to that body, so a body that merely
  // moves gets no further than this line.
  if (!force && matrix == entry.matrix && entry.shapeVersion == collider.shapeVersion_) return;
  entry.matrix = matrix;
  const Pose pose = Decompose(matrix, collider.center());
  // Shapes are built for a given scale, so a new scale needs a new shape, while a new position or
  // rotation does not.
  const bool rebuild = force || entry.shapeVersion != collider.shapeVersion_ ||
                       !SameScale(pose.scale, entry.shapeScale);
  entry.shapeVersion = collider.shapeVersion_;

  if (rebuild) {
    std::unique_ptr<btCollisionShape> shape = collider.BuildShape(pose.scale);
    entry.shapeScale = pose.scale;
    if (shape != nullptr) shape->setUserPointer(&entry);
    if (shape != nullptr && entry.inCompound) {
      // Swap the child in place: the body keeps its pairs, so its contacts carry on.
      btCompoundShape& compound = entry.body->compound;
      // The compound holds a raw pointer, so the old child must leave before the assignment below
      // frees its shape.
      compound.removeChildShape(entry.shape.get());
      entry.shape = std::move(shape);
      compound.addChildShape(pose.transform, entry.shape.get());
      UpdateMass(*entry.body);
      return;
    }
    if (shape != nullptr && entry.object != nullptr) {
      // The object takes the new shape first; the move on the next line frees the old one.
      entry.object->setCollisionShape(shape.get());
      entry.shape = std::move(shape);
      entry.object->setWorldTransform(pose.transform);
      // Cached pair algorithms know the old shape.
      dynamics.getPairCache()->cleanProxyFromPairs(entry.object->getBroadphaseHandle(),
                                                   &dispatcher);
      dynamics.updateSingleAabb(entry.object.get());
      return;
    }
    // Reached on a first attach or when BuildShape returned null. In the null case the collider
    // keeps its entry but is in neither a compound nor the world, until a later change gives it a
    // shape.
    Detach(entry);
    entry.shape = std::move(shape);
    if (entry.shape == nullptr) return;
    if (entry.body != nullptr && !entry.trigger) {
      entry.body->compound.addChildShape(pose.transform, entry.shape.get());
      entry.inCompound = true;
      // The first solid collider replaces the placeholder and gives the body a group and mask,
      // which needs a full rebuild; later ones change just the inertia.
      if (++entry.body->solidCount == 1) {
        Rebuild(*entry.body);
      } else {
        UpdateMass(*entry.body);
      }
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(entry.shape.get());
      object->setWorldTransform(pose.transform);
      object->setUserPointer(&entry);
      object->setUserIndex(kColliderTag);
      int flags = entry.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
      if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      object->setCollisionFlags(flags);
      const int group = entry.body != nullptr ? kGroupBodyTrigger : kGroupStatic;
      // Two static colliders never pair: group 1 against mask 2 | 4 = 6 gives 0. A body's trigger
      // has group 4 and mask 7, so it meets static colliders, solid bodies and the triggers of
      // other bodies.
      const int mask = entry.body != nullptr ? kGroupAll : kGroupBody | kGroupBodyTrigger;
      dynamics.addCollisionObject(object.get(), group, mask);
      // Static bounds are refreshed by hand when they move; a body's triggers move every step.
      object->forceActivationState(entry.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      entry.object = std::move(object);
    }
    collider.attachedRigidbody_ = entry.body != nullptr ? entry.body->rigidbody : nullptr;
    return;
  }

  if (entry.inCompound) {
    btCompoundShape& compound = entry.body->compound;
    // Found by pointer, not by a stored index, because removing a child moves the last one into
    // its slot.
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (compound.getChildShape(i) == entry.shape.get()) {
        compound.updateChildTransform(i, pose.transform, true);
        break;
      }
    }
    // The inertia depends on where the children sit, so moving one changes it.
    UpdateMass(*entry.body);
  } else if (entry.object != nullptr) {
    entry.object->setWorldTransform(pose.transform);
    if (entry.body == nullptr) dynamics.updateSingleAabb(entry.object.get());
  }
}

// Does nothing harmful when the collider is already detached. It needs `entry.body` to be still
// the old body, so callers change that field afterwards; the shape stays owned by the entry.
void PhysicsWorld::Impl::Detach(ColliderEntry& entry) {
  if (entry.inCompound) {
    BodyEntry& body = *entry.body;
    body.compound.removeChildShape(entry.shape.get());
    entry.inCompound = false;
    // Losing the last solid collider brings back the placeholder and the empty group and mask.
    if (--body.solidCount == 0) {
      Rebuild(body);
    } else {
      UpdateMass(body);
    }
  }
  if (entry.object != nullptr) {
    dynamics.removeCollisionObject(entry.object.get());
    entry.object.reset();
  }
  entry.collider->attachedRigidbody_ = nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderEntry& entry) {
  Collider& collider = *entry.collider;
  entry.quiet = false;
  entry.trigger = collider.isTrigger();
  const Transform* stop =
      (entry.body != nullptr && !entry.trigger) ? &entry.body->rigidbody->transform() : nullptr;
  Chain chain = Walk(collider.transform(), stop);
  entry.chainHash = chain.hash;
  entry.chainVersion = chain.version;
  if (stop != nullptr) {
    entry.bodyScale = entry.body->scale;
    chain.matrix = glm::scale(glm::mat4(1.0f), entry.body->scale) * chain.matrix;
  }
  PlaceCollider(entry, chain.matrix, true);
}

// The order matters: Detach must still see the old body, and Attach the new one.
void PhysicsWorld::Impl::Rehome(ColliderEntry& entry) {
  Detach(entry);
  entry.body = FindBody(*entry.collider);
  Attach(entry);
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& entry) {
  Collider& collider = *entry.collider;
  const bool inBody = entry.body != nullptr && !entry.trigger;
  const bool same = collider.isTrigger() == entry.trigger &&
                    entry.shapeVersion == collider.shapeVersion_ &&
                    (!inBody || entry.body->scale == entry.bodyScale);
  const Transform& t = collider.transform();
  const Transform* stop = inBody ? &entry.body->rigidbody->transform() : nullptr;
  const Chain key = Key(t, stop);
  // Most colliders never move: nothing in their chain changed, so the matrix would come out the
  // same and placing it would do nothing.
  if (same && key.hash == entry.chainHash && key.version == entry.chainVersion) {
    t.CacheWorldPose();
    entry.quiet = true;
    t.WatchNextDrop(&dropped);
    return;
  }
  entry.quiet = false;
  Chain chain = Walk(collider.transform(), stop);
  if (chain.hash != entry.chainHash || collider.isTrigger() != entry.trigger) {
    // Re-parented or switched between solid and trigger: maybe another body, another role.
    BodyEntry* body = FindBody(collider);
    if (body != entry.body || collider.isTrigger() != entry.trigger) {
      Detach(entry);
      entry.body = body;
      Attach(entry);
      return;
    }
    entry.chainHash = chain.hash;
  }
  entry.chainVersion = chain.version;
  if (inBody) {
    entry.bodyScale = entry.body->scale;
    chain.matrix = glm::scale(glm::mat4(1.0f), entry.body->scale) * chain.matrix;
  }
  PlaceCollider(entry, chain.matrix, false);
}

void PhysicsWorld::Impl::Sync() {
  for (auto& body : bodies) SyncBody(*body);
  droppedScratch.swap(dropped);
  for (const Transform* t : droppedScratch) {
    const auto [from, to] = collidersByTransform.equal_range(t);
    for (auto it = from; it != to; ++it) it->second->quiet = false;
  }
  droppedScratch.clear();
  // Most colliders never move: a quiet one is left alone until something wakes it.
  for (auto& collider : colliders) {
    if (!collider->quiet) SyncCollider(*collider);
  }
}

void PhysicsWorld::Impl::Forget(ColliderEntry& entry) {
  const Transform& t = entry.collider->transform();
  const auto [from, to] = collidersByTransform.equal_range(&t);
  bool others = false;
  for (auto it = from; it != to;) {
    if (it->second == &entry) {
      it = collidersByTransform.erase(it);
    } else {
      others = true;
      ++it;
    }
  }
  // Another collider of the transform may still be waiting on the watch.
  if (!others) t.WatchNextDrop(nullptr);
}

}  // namespace engine
