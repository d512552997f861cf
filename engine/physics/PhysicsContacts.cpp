// Which pairs touch after a step, compared with the last step's, and the contact messages sent
// to the behaviours of both sides.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// Finds the collider behind one side of a contact. A tagged object carries its entry itself;
// otherwise the object is a body, and the child index picks the solid collider out of its
// compound.
ColliderEntry* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kColliderTag) {
    return static_cast<ColliderEntry*>(object->getUserPointer());
  }
  const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
  // With no solid colliders the compound holds only a placeholder, which stands for no collider.
  if (body->solidCount == 0 || childIndex < 0 || childIndex >= body->compound.getNumChildShapes()) {
    return nullptr;
  }
  return static_cast<ColliderEntry*>(body->compound.getChildShape(childIndex)->getUserPointer());
}

// Folds Bullet's contact points into one Touch per collider pair, keeping the point with the
// smallest distance. Compare then reads the list.
void PhysicsWorld::Impl::CollectTouches() {
  touches.clear();
  touchIndex.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      // A manifold can hold points whose surfaces have a gap between them; a positive distance is
      // that gap.
      if (point.getDistance() > kContactSlop) continue;
      ColliderEntry* e0 = Resolve(manifold->getBody0(), point.m_index0);
      ColliderEntry* e1 = Resolve(manifold->getBody1(), point.m_index1);
      if (e0 == nullptr || e1 == nullptr || e0 == e1) continue;
      Collider& c0 = *e0->collider;
      Collider& c1 = *e1->collider;
      const uint64_t key = PairKey(c0, c1);
      // The collider with the lower instance id becomes side a, so a pair keeps its sides
      // whichever body Bullet lists first.
      const bool swap = c1.GetInstanceID() < c0.GetInstanceID();
      // Bullet's normal points from body 1 to body 0.
      glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
      // The normal has to point from b to a, so it flips when the sides do.
      if (swap) normal = -normal;
      const glm::vec3 where =
          (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
      const auto found = touchIndex.find(key);
      if (found != touchIndex.end()) {
        Touch& touch = touches[found->second];
        // Penetration is negative: a point at -0.03 replaces one at -0.01.
        if (point.getDistance() < touch.distance) {
          touch.point = where;
          touch.normal = normal;
          touch.distance = point.getDistance();
        }
        continue;
      }
      const bool trigger = e0->trigger || e1->trigger;
      // Two solid colliders count only if at least one body is dynamic; triggers skip this test.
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

// Turns the touches into events by checking them against the contacts kept from earlier steps.
// Each contact still touching is stamped with the current step, so an older stamp afterwards marks
// a pair that has ended.
void PhysicsWorld::Impl::Compare() {
  events.clear();
  std::vector<Event> stays;
  for (Touch& touch : touches) {
    const uint64_t key = PairKey(*touch.a, *touch.b);
    auto it = contacts.find(key);
    if (it != contacts.end() && it->second.trigger != touch.trigger) {
      // The pair changed kind: end the old contact before the new one begins.
      if (it->second.trigger) {
        // Only trigger pairs have an exit message; a solid contact ends silently.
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
  // The key travels with each exit so that the sort below does not depend on the order of the
  // contacts container.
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
  // Exits, then enters, then stays. A pair that turned from trigger to solid has its exit in the
  // middle group, directly ahead of its new enter.
  std::vector<Event> ordered;
  ordered.reserve(exits.size() + events.size() + stays.size());
  for (auto& exit : exits) ordered.push_back(std::move(exit.second));
  for (auto& event : events) ordered.push_back(std::move(event));
  for (auto& stay : stays) ordered.push_back(std::move(stay));
  events.swap(ordered);
}

// Drops the collider's contacts at once but only queues their trigger exits. If the pair touches
// again later, it counts as a new enter.
void PhysicsWorld::Impl::EndContacts(Collider& collider) {
  const auto id = static_cast<uint32_t>(collider.GetInstanceID());
  for (auto it = contacts.begin(); it != contacts.end();) {
    // A key holds one instance id in each 32-bit half: 0x0000000300000007 belongs to colliders 3
    // and 7, so both halves are compared.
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

// Sends one message to the behaviours on self's object, with other as the opposite side. An
// inactive or doomed object hears nothing, exits included.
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
    // Checked before each behaviour because the previous handler may have destroyed either side,
    // and the plain references would then dangle.
    if (!objectRef || !otherRef) return;
    Behaviour& b = *object.behaviours()[i];
    if (!b.isActiveAndEnabled()) continue;
    // Caught per behaviour, so one failing handler does not keep the message from the rest.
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

// Sends each event to both sides, a first. The list must not change during the loop, though
// handlers run inside it.
void PhysicsWorld::Impl::Dispatch(std::vector<Event>& list) {
  for (const Event& event : list) {
    if (Collider* a = event.a.get(); a != nullptr && event.b) {
      Deliver(event.kind, *a, *event.b, event.point, event.normal);
    }
    // Both refs are read again, as a's handlers may have destroyed either collider. The normal is
    // negated to point towards the receiver: if a got (0, 1, 0), b gets (0, -1, 0).
    if (Collider* b = event.b.get(); b != nullptr && event.a) {
      Deliver(event.kind, *b, *event.a, event.point, -event.normal);
    }
  }
}

// Sends the queued exits that involve this collider now and leaves the others queued, both groups
// in their original order.
void PhysicsWorld::Impl::DispatchPendingFor(const Collider& collider) {
  std::vector<Event> mine;
  auto keep = std::stable_partition(pendingExits.begin(), pendingExits.end(), [&](const Event& e) {
    return e.a.get() != &collider && e.b.get() != &collider;
  });
  std::move(keep, pendingExits.end(), std::back_inserter(mine));
  // Removed before dispatch, so a handler that ends more contacts can add to pendingExits without
  // disturbing the loop, and these exits are not sent twice.
  pendingExits.erase(keep, pendingExits.end());
  Dispatch(mine);
}

}  // namespace engine
