// Questions asked of the physics world between steps.

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// The base class keeps the closest hit; this adds which objects count and which child of a
// compound was struck.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}

  // Replaces the base class's group and mask test. A body without solid colliders carries just the
  // placeholder sphere, which a ray must not hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kBodyTag) {
      return static_cast<const BodyEntry*>(object->getUserPointer())->solidCount > 0;
    }
    return hitTriggers || object->hasContactResponse();
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex. Without it the body
    // would be known, but not which of its colliders was hit.
    childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  bool hitTriggers;
  int childIndex = -1;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, bool hitTriggers) {
  const float length = glm::length(direction);
  // The negated comparisons make NaN fail as well; an infinite distance would give no usable end
  // point.
  if (!(length > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
  impl_->Sync();
  impl_->dynamics.updateAabbs();  // bodies moved since the last step's bounds
  // The length of the direction does not matter: (0, -2, 0) with maxDistance 5 ends 5 units below
  // the origin, and a hit at fraction 0.4 is then 2 units away.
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

}  // namespace engine
