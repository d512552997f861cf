#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a set of points in the object's local space (offset by `center`).
// Fewer than four points, or points that span no volume, give no shape: the collider then takes
// no part in physics until points that do are set.
class ConvexCollider : public Collider {
 public:
  const std::vector<glm::vec3>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> points);

  // Points of a flat circular sector (a wedge of a disc, or of a ring when `innerRadius` > 0),
  // `height` thick from y = 0 up, centred on +z and spanning `angleDegrees` around the y axis.
  static std::vector<glm::vec3> SectorPoints(float angleDegrees, float radius, float height,
                                             float innerRadius = 0.0f, int arcSegments = 4);

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

  std::vector<glm::vec3> points_;
};

}  // namespace engine
