#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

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

BodyEntry* OwnerBody(const btCollisionObject* object) {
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

bool Doomed(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (t->gameObject().isDestroying()) return true;
  }
  return false;
}

bool IsDynamic(const BodyEntry* body) {
  return body != nullptr && !body->rigidbody->isKinematic();
}

uint64_t PairKey(const Collider& a, const Collider& b) {
  const auto lo = static_cast<uint32_t>(std::min(a.GetInstanceID(), b.GetInstanceID()));
  const auto hi = static_cast<uint32_t>(std::max(a.GetInstanceID(), b.GetInstanceID()));
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

struct Chain {
  glm::mat4 matrix{1.0f};
  size_t hash = 0;
};

// The matrix of `t` relative to `stop` (exclusive; world space when null) and a hash of the
// whole chain of parents.
Chain Walk(const Transform& t, const Transform* stop) {
  Chain chain;
  bool multiplying = true;
  for (const Transform* p = &t; p != nullptr; p = p->parent()) {
    chain.hash = (chain.hash ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
    if (p == stop) multiplying = false;
    if (multiplying) chain.matrix = p->LocalMatrix() * chain.matrix;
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
    axes[i] = scale[i] > 1e-8f ? axes[i] / scale[i] : glm::vec3(i == 0, i == 1, i == 2);
  }
  if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0.0f) {  // mirrored
    axes[0] = -axes[0];
    scale.x = -scale.x;
  }
  const glm::quat rotation = glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2]));
  Pose pose;
  pose.transform.setRotation(ToBt(glm::normalize(rotation)));
  pose.transform.setOrigin(ToBt(glm::vec3(m * glm::vec4(center, 1.0f))));
  pose.scale = scale;
  return pose;
}

btTransform BtPose(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z}) <=
         1e-6f * std::max({1.0f, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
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

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kBodyTag) {
      return static_cast<const BodyEntry*>(object->getUserPointer())->solidCount > 0;
    }
    return hitTriggers || object->hasContactResponse();
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  bool hitTriggers;
  int childIndex = -1;
};

}  // namespace

struct PhysicsWorld::Impl {
  Impl() {
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are moved by us, and we update their bounds when they move.
    dynamics.setForceUpdateAllAabbs(false);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btSphereShape placeholder{0.05f};
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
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
  void Sync();
  void WriteBack();
  ColliderEntry* Resolve(const btCollisionObject* object, int childIndex) const;
  void CollectTouches();
  void Compare();
  void EndContacts(Collider& collider);
  void Dispatch(std::vector<Event>& events);
  void DispatchPendingFor(const Collider& collider);
};

// ---------------------------------------------------------------- bodies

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
  const float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 1e-4f);
  btVector3 inertia(0, 0, 0);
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
  body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
  body.setCollisionShape(entry.solidCount > 0 ? static_cast<btCollisionShape*>(&entry.compound)
                                              : &placeholder);
  UpdateMass(entry);
  body.setDamping(std::clamp(rb.drag(), 0.0f, 1.0f), std::clamp(rb.angularDrag(), 0.0f, 1.0f));
  const unsigned c = rb.constraints();
  body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                 (c & kFreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                  (c & kFreezeRotationZ) ? 0 : 1));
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
  dynamics.addRigidBody(entry.body.get(), solid ? kGroupBody : 0, solid ? kGroupAll : 0);
  // Sleeping bodies would miss transforms moved under them; the game has few bodies.
  entry.body->forceActivationState(DISABLE_DEACTIVATION);
  entry.inWorld = true;
}

void PhysicsWorld::Impl::Rebuild(BodyEntry& entry) {
  if (entry.inWorld) dynamics.removeRigidBody(entry.body.get());
  entry.inWorld = false;
  ConfigureBody(entry);
  AddToWorld(entry);
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& entry) {
  const Transform& t = entry.rigidbody->transform();
  entry.scale = t.lossyScale();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  if (position == entry.lastPosition && rotation == entry.lastRotation) return;
  entry.lastPosition = position;
  entry.lastRotation = rotation;
  btRigidBody& body = *entry.body;
  if (entry.rigidbody->isKinematic()) {
    // Bullet derives the kinematic velocity from the move, so bodies it pushes get carried along.
    body.setWorldTransform(BtPose(position, rotation));
  } else {
    body.setCenterOfMassTransform(BtPose(position, rotation));
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& entry : bodies) {
    Rigidbody& rb = *entry->rigidbody;
    if (rb.isKinematic()) continue;
    const btTransform& pose = entry->body->getWorldTransform();
    Transform& t = rb.transform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    if ((rb.constraints() & kFreezeRotation) != kFreezeRotation) {
      t.SetRotation(ToGlm(pose.getRotation()));
    }
    entry->lastPosition = t.position();
    entry->lastRotation = t.rotation();
  }
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::PlaceCollider(ColliderEntry& entry, const glm::mat4& matrix, bool force) {
  Collider& collider = *entry.collider;
  if (!force && matrix == entry.matrix && entry.shapeVersion == collider.shapeVersion_) return;
  entry.matrix = matrix;
  const Pose pose = Decompose(matrix, collider.center());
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
      compound.removeChildShape(entry.shape.get());
      entry.shape = std::move(shape);
      compound.addChildShape(pose.transform, entry.shape.get());
      UpdateMass(*entry.body);
      return;
    }
    if (shape != nullptr && entry.object != nullptr) {
      entry.object->setCollisionShape(shape.get());
      entry.shape = std::move(shape);
      entry.object->setWorldTransform(pose.transform);
      // Cached pair algorithms know the old shape.
      dynamics.getPairCache()->cleanProxyFromPairs(entry.object->getBroadphaseHandle(),
                                                   &dispatcher);
      dynamics.updateSingleAabb(entry.object.get());
      return;
    }
    Detach(entry);
    entry.shape = std::move(shape);
    if (entry.shape == nullptr) return;
    if (entry.body != nullptr && !entry.trigger) {
      entry.body->compound.addChildShape(pose.transform, entry.shape.get());
      entry.inCompound = true;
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
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (compound.getChildShape(i) == entry.shape.get()) {
        compound.updateChildTransform(i, pose.transform, true);
        break;
      }
    }
    UpdateMass(*entry.body);
  } else if (entry.object != nullptr) {
    entry.object->setWorldTransform(pose.transform);
    if (entry.body == nullptr) dynamics.updateSingleAabb(entry.object.get());
  }
}

void PhysicsWorld::Impl::Detach(ColliderEntry& entry) {
  if (entry.inCompound) {
    BodyEntry& body = *entry.body;
    body.compound.removeChildShape(entry.shape.get());
    entry.inCompound = false;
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
  entry.trigger = collider.isTrigger();
  const Transform* stop =
      (entry.body != nullptr && !entry.trigger) ? &entry.body->rigidbody->transform() : nullptr;
  Chain chain = Walk(collider.transform(), stop);
  entry.chainHash = chain.hash;
  if (stop != nullptr) chain.matrix = glm::scale(glm::mat4(1.0f), entry.body->scale) * chain.matrix;
  PlaceCollider(entry, chain.matrix, true);
}

void PhysicsWorld::Impl::Rehome(ColliderEntry& entry) {
  Detach(entry);
  entry.body = FindBody(*entry.collider);
  Attach(entry);
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& entry) {
  Collider& collider = *entry.collider;
  const bool inBody = entry.body != nullptr && !entry.trigger;
  Chain chain = Walk(collider.transform(), inBody ? &entry.body->rigidbody->transform() : nullptr);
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
  if (inBody) chain.matrix = glm::scale(glm::mat4(1.0f), entry.body->scale) * chain.matrix;
  PlaceCollider(entry, chain.matrix, false);
}

void PhysicsWorld::Impl::Sync() {
  for (auto& body : bodies) SyncBody(*body);
  for (auto& collider : colliders) SyncCollider(*collider);
}

// ---------------------------------------------------------------- contacts

ColliderEntry* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kColliderTag) {
    return static_cast<ColliderEntry*>(object->getUserPointer());
  }
  const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
  if (body->solidCount == 0 || childIndex < 0 || childIndex >= body->compound.getNumChildShapes()) {
    return nullptr;
  }
  return static_cast<ColliderEntry*>(body->compound.getChildShape(childIndex)->getUserPointer());
}

void PhysicsWorld::Impl::CollectTouches() {
  touches.clear();
  touchIndex.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      if (point.getDistance() > kContactSlop) continue;
      ColliderEntry* e0 = Resolve(manifold->getBody0(), point.m_index0);
      ColliderEntry* e1 = Resolve(manifold->getBody1(), point.m_index1);
      if (e0 == nullptr || e1 == nullptr || e0 == e1) continue;
      Collider& c0 = *e0->collider;
      Collider& c1 = *e1->collider;
      const uint64_t key = PairKey(c0, c1);
      const bool swap = c1.GetInstanceID() < c0.GetInstanceID();
      // Bullet's normal points from body 1 to body 0.
      glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
      if (swap) normal = -normal;
      const glm::vec3 where =
          (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
      const auto found = touchIndex.find(key);
      if (found != touchIndex.end()) {
        Touch& touch = touches[found->second];
        if (point.getDistance() < touch.distance) {
          touch.point = where;
          touch.normal = normal;
          touch.distance = point.getDistance();
        }
        continue;
      }
      const bool trigger = e0->trigger || e1->trigger;
      if (!trigger && !IsDynamic(e0->body) && !IsDynamic(e1->body)) continue;
      // An object on its way out reports nothing new; its pairs end below.
      if (Doomed(c0.gameObject()) || Doomed(c1.gameObject())) continue;
      Touch touch{};
      touch.a = swap ? &c1 : &c0;
      touch.b = swap ? &c0 : &c1;
      touch.trigger = trigger;
      touch.point = where;
      touch.normal = normal;
      touch.distance = point.getDistance();
      touchIndex.emplace(key, touches.size());
      touches.push_back(touch);
    }
  }
}

void PhysicsWorld::Impl::Compare() {
  events.clear();
  std::vector<Event> stays;
  for (Touch& touch : touches) {
    const uint64_t key = PairKey(*touch.a, *touch.b);
    auto it = contacts.find(key);
    if (it != contacts.end() && it->second.trigger != touch.trigger) {
      // The pair changed kind: end the old contact before the new one begins.
      if (it->second.trigger) {
        events.push_back({EventKind::TriggerExit, it->second.a, it->second.b, {}, {}});
      }
      contacts.erase(it);
      it = contacts.end();
    }
    if (it == contacts.end()) {
      Contact& contact =
          contacts.emplace(key, Contact{touch.a, touch.b, touch.trigger, step}).first->second;
      events.push_back({touch.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                        contact.a, contact.b, touch.point, touch.normal});
    } else {
      it->second.step = step;
      if (touch.trigger) {
        stays.push_back({EventKind::TriggerStay, it->second.a, it->second.b, {}, {}});
      }
    }
  }
  std::vector<std::pair<uint64_t, Event>> exits;
  for (auto it = contacts.begin(); it != contacts.end();) {
    if (it->second.step == step) {
      ++it;
      continue;
    }
    if (it->second.trigger) {
      exits.push_back({it->first, {EventKind::TriggerExit, it->second.a, it->second.b, {}, {}}});
    }
    it = contacts.erase(it);
  }
  // Exits first, in a fixed order, so a sensor sees an old contact end before a new one begins.
  std::sort(exits.begin(), exits.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Event> ordered;
  ordered.reserve(exits.size() + events.size() + stays.size());
  for (auto& exit : exits) ordered.push_back(std::move(exit.second));
  for (auto& event : events) ordered.push_back(std::move(event));
  for (auto& stay : stays) ordered.push_back(std::move(stay));
  events.swap(ordered);
}

void PhysicsWorld::Impl::EndContacts(Collider& collider) {
  const auto id = static_cast<uint32_t>(collider.GetInstanceID());
  for (auto it = contacts.begin(); it != contacts.end();) {
    if ((it->first >> 32) != id && (it->first & 0xffffffffu) != id) {
      ++it;
      continue;
    }
    if (it->second.trigger) {
      pendingExits.push_back({EventKind::TriggerExit, it->second.a, it->second.b, {}, {}});
    }
    it = contacts.erase(it);
  }
}

namespace {

void Deliver(EventKind kind, Collider& self, Collider& other, const glm::vec3& point,
             const glm::vec3& normal) {
  SceneObject& object = self.gameObject();
  if (!object.activeInHierarchy() || Doomed(object)) return;
  const Ref<SceneObject> objectRef(object);
  const Ref<Collider> otherRef(other);
  Collision collision;
  if (kind == EventKind::CollisionEnter) {
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.point = point;
    collision.normal = normal;
  }
  // By index: a handler may add behaviours to its object.
  for (size_t i = 0; i < object.behaviours().size(); ++i) {
    if (!objectRef || !otherRef) return;
    Behaviour& b = *object.behaviours()[i];
    if (!b.isActiveAndEnabled()) continue;
    try {
      switch (kind) {
        case EventKind::TriggerEnter:
          b.OnTriggerEnter(other);
          break;
        case EventKind::TriggerStay:
          b.OnTriggerStay(other);
          break;
        case EventKind::TriggerExit:
          b.OnTriggerExit(other);
          break;
        case EventKind::CollisionEnter:
          b.OnCollisionEnter(collision);
          break;
      }
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::Dispatch(std::vector<Event>& list) {
  for (const Event& event : list) {
    if (Collider* a = event.a.get(); a != nullptr && event.b) {
      Deliver(event.kind, *a, *event.b, event.point, event.normal);
    }
    if (Collider* b = event.b.get(); b != nullptr && event.a) {
      Deliver(event.kind, *b, *event.a, event.point, -event.normal);
    }
  }
}

void PhysicsWorld::Impl::DispatchPendingFor(const Collider& collider) {
  std::vector<Event> mine;
  auto keep = std::stable_partition(pendingExits.begin(), pendingExits.end(), [&](const Event& e) {
    return e.a.get() != &collider && e.b.get() != &collider;
  });
  std::move(keep, pendingExits.end(), std::back_inserter(mine));
  pendingExits.erase(keep, pendingExits.end());
  Dispatch(mine);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : System(world), impl_(std::make_unique<Impl>()) {
  impl_->dynamics.setGravity(btVector3(0, -kDefaultGravity, 0));
}

PhysicsWorld::~PhysicsWorld() {
  // The world destroys objects before systems, so normally nothing is left here.
  for (auto& entry : impl_->colliders) {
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

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->dynamics.setGravity(ToBt(gravity));  // bodies without gravity keep theirs (zero)
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}

int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}

int PhysicsWorld::contactCount() const {
  return static_cast<int>(impl_->contacts.size());
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

void PhysicsWorld::OnFixedStep(float dt) {
  Impl& impl = *impl_;
  ++impl.step;
  impl.Sync();
  impl.dynamics.stepSimulation(dt, 0, dt);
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
  while (!impl.pendingExits.empty()) {
    pending.clear();
    pending.swap(impl.pendingExits);
    impl.Dispatch(pending);
  }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
  impl_->Sync();
  impl_->dynamics.updateAabbs();  // bodies moved since the last step's bounds
  const glm::vec3 end = origin + direction / length * maxDistance;
  RayCallback callback(ToBt(origin), ToBt(end), hitTriggers);
  impl_->dynamics.rayTest(ToBt(origin), ToBt(end), callback);
  if (!callback.hasHit()) return false;
  const ColliderEntry* entry = impl_->Resolve(callback.m_collisionObject, callback.childIndex);
  if (entry == nullptr) return false;
  if (hit != nullptr) {
    hit->collider = entry->collider;
    hit->point = ToGlm(callback.m_hitPointWorld);
    hit->normal = ToGlm(callback.m_hitNormalWorld.normalized());
    hit->distance = callback.m_closestHitFraction * maxDistance;
  }
  return true;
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
  ref.body->setLinearVelocity(ToBt(rb.velocity_));
  ref.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  // Colliders below the new body join it.
  for (Collider* collider : rb.gameObject().GetBehavioursInChildren<Collider>(true)) {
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
  impl.bodyByObject.erase(&rb.gameObject());
  for (auto& collider : impl.colliders) {
    if (collider->body == entry) impl.Rehome(*collider);
  }
  if (entry->inWorld) impl.dynamics.removeRigidBody(entry->body.get());
  rb.entry_ = nullptr;
  const size_t index = entry->index;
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
  impl.Detach(*entry);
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
    impl.DispatchPendingFor(collider);
  }
}

}  // namespace engine
