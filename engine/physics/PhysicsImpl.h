#pragma once

// The inside of PhysicsWorld, shared by its sources: PhysicsWorld.cpp (the system's calls),
// PhysicsSync.cpp (bringing Bullet up to date with the scene and back), PhysicsContacts.cpp
// (which pairs touch, and the contact messages) and PhysicsQueries.cpp (ray casts). Only the
// physics sources include this header.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

// What a Bullet object's user pointer points at.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

// Broadphase groups: static colliders only meet colliders that belong to bodies.
constexpr int kGroupStatic = 1;
constexpr int kGroupBody = 2;
constexpr int kGroupBodyTrigger = 4;
constexpr int kGroupAll = kGroupStatic | kGroupBody | kGroupBodyTrigger;

// Contact points closer than this count as touching. Bullet keeps points a little apart from
// each other too; the slack keeps a resting contact from flickering between steps.
constexpr float kContactSlop = 0.01f;

using BodyEntry = PhysicsWorld::BodyEntry;
using ColliderEntry = PhysicsWorld::ColliderEntry;

inline BodyEntry* OwnerBody(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyTag) return static_cast<BodyEntry*>(object->getUserPointer());
  return static_cast<ColliderEntry*>(object->getUserPointer())->body;
}

// Keeps the colliders of one body from pairing with each other.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const BodyEntry* bodyA = OwnerBody(static_cast<btCollisionObject*>(a->m_clientObject));
    const BodyEntry* bodyB = OwnerBody(static_cast<btCollisionObject*>(b->m_clientObject));
    return bodyA == nullptr || bodyA != bodyB;
  }
};

inline btTransform BtPose(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

inline bool Doomed(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (t->gameObject().isDestroying()) return true;
  }
  return false;
}

inline bool IsDynamic(const BodyEntry* body) {
  return body != nullptr && !body->rigidbody->isKinematic();
}

inline uint64_t PairKey(const Collider& a, const Collider& b) {
  const auto lo = static_cast<uint32_t>(std::min(a.GetInstanceID(), b.GetInstanceID()));
  const auto hi = static_cast<uint32_t>(std::max(a.GetInstanceID(), b.GetInstanceID()));
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Picks the reporting point of a pair: the deepest one of the step.
// Raw pointers: touches live only while no user code runs.
struct Touch {
  Collider* a;  // the collider with the lower instance id
  Collider* b;
  bool trigger = false;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from b towards a
  float distance = 0.0f;
};

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct Event {
  EventKind kind;
  Ref<Collider> a;
  Ref<Collider> b;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from b towards a
};

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
  using Touch = physics_detail::Touch;
  using Event = physics_detail::Event;

  Impl() {
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are moved by us, and we update their bounds when they move.
    dynamics.setForceUpdateAllAabbs(false);
  }

  // Bullet's default pools (4096 contact manifolds and as many collision algorithms, about 4 MB)
  // are allocated and cleared when the world is made, which is a level's build frame. A level
  // keeps a few hundred at most; past the pool Bullet allocates them one at a time.
  static btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration config{Pools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::PairFilter filter;
  btSphereShape placeholder{0.05f};
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  // The colliders of each transform, and the transforms of quiet colliders whose world pose was
  // dropped since the last step (by address only: one may be gone since).
  std::unordered_multimap<const Transform*, ColliderEntry*> collidersByTransform;
  std::vector<const Transform*> dropped;
  std::vector<const Transform*> droppedScratch;
  std::unordered_map<const SceneObject*, BodyEntry*> bodyByObject;

  struct Contact {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    long step = 0;
  };
  std::unordered_map<uint64_t, Contact> contacts;
  std::vector<Event> pendingExits;  // from colliders that left between steps
  long step = 0;

  // Scratch, kept to avoid allocating every step.
  std::vector<Touch> touches;
  std::unordered_map<uint64_t, size_t> touchIndex;
  std::vector<Event> events;

  BodyEntry* FindBody(const Collider& collider) const;
  void ConfigureBody(BodyEntry& entry);
  void AddToWorld(BodyEntry& entry);
  void Rebuild(BodyEntry& entry);
  void UpdateMass(BodyEntry& entry);
  void Attach(ColliderEntry& entry);
  void Detach(ColliderEntry& entry);
  void Rehome(ColliderEntry& entry);
  void PlaceCollider(ColliderEntry& entry, const glm::mat4& matrix, bool force);
  void SyncBody(BodyEntry& entry);
  void SyncCollider(ColliderEntry& entry);
  void Forget(ColliderEntry& entry);
  void Sync();
  void WriteBack();
  ColliderEntry* Resolve(const btCollisionObject* object, int childIndex) const;
  void CollectTouches();
  void Compare();
  void EndContacts(Collider& collider);
  void Dispatch(std::vector<Event>& events);
  void DispatchPendingFor(const Collider& collider);
};

}  // namespace engine
