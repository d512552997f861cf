/*
 * Keeps hull points in the object's local space and turns them into a Bullet hull at a given world
 * scale. Setting points only marks the shape changed; the physics world calls BuildShape later.
 * SectorPoints keeps no state and returns points that fit SetPoints.
 */
#include "engine/physics/ConvexCollider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsEntries.h"

namespace engine {
namespace {

// Bullet grows hulls by their margin; keep it small so triggers end where the points say.
constexpr float kHullMargin = 0.01f;

}  // namespace

void ConvexCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  MarkShapeChanged();
}

std::vector<glm::vec3> ConvexCollider::SectorPoints(float angleDegrees, float radius, float height,
                                                    float innerRadius, int arcSegments) {
  // At least one segment, since the count divides the angle below.
  arcSegments = std::max(arcSegments, 1);
  const float half = glm::radians(angleDegrees) * 0.5f;
  std::vector<glm::vec3> points;
  for (const float y : {0.0f, height}) {
    // Inclusive, so both edges of the sector get points: 90 degrees in 4 segments gives -45,
    // -22.5, 0, 22.5 and 45 degrees. With no inner radius that is 5 arc points and the tip per
    // height, 12 in all.
    for (int i = 0; i <= arcSegments; ++i) {
      // Yaw turns +z towards +x, as the transforms' Euler angles do.
      const float a = -half + 2.0f * half * static_cast<float>(i) / static_cast<float>(arcSegments);
      points.emplace_back(radius * std::sin(a), y, radius * std::cos(a));
      if (innerRadius > 0.0f)
        points.emplace_back(innerRadius * std::sin(a), y, innerRadius * std::cos(a));
    }
    // The tip of the wedge; without it the hull would end at the chord between the arc's ends.
    if (innerRadius <= 0.0f) points.emplace_back(0.0f, y, 0.0f);
  }
  return points;
}

std::unique_ptr<btCollisionShape> ConvexCollider::BuildShape(const glm::vec3& scale) const {
  if (points_.size() < 4) return nullptr;
  glm::vec3 lo(points_.front() * scale);
  glm::vec3 hi = lo;
  for (const glm::vec3& p : points_) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  const glm::vec3 extent = hi - lo;
  // Measured after scaling, so a zero scale on one axis also gives no shape, as do points that all
  // lie at y = 0.
  if (std::min({extent.x, extent.y, extent.z}) < 1e-5f) return nullptr;  // flat: no volume
  auto hull = std::make_unique<btConvexHullShape>();
  // False puts off the bounds update, which then runs once after the loop rather than for each
  // point.
  for (const glm::vec3& p : points_) hull->addPoint(ToBt(p * scale), false);
  hull->recalcLocalAabb();
  hull->setMargin(kHullMargin);
  return hull;
}

}  // namespace engine
