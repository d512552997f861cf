#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PathType {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through every point
};

// A curve through points, evaluated by distance along it so a tween moves at an even speed.
class PathCurve {
 public:
  PathCurve() = default;
  PathCurve(std::vector<glm::vec3> points, PathType type);

  // t in 0..1 (clamped): the point at that fraction of the length; 1 is the last point.
  glm::vec3 Evaluate(float t) const;
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  const std::vector<glm::vec3>& points() const { return points_; }

 private:
  glm::vec3 AtParameter(float u) const;  // u in 0..segments

  std::vector<glm::vec3> points_;
  PathType type_ = PathType::Linear;
  int samplesPerSegment_ = 1;
  std::vector<float> lengths_;  // running length at each sample
};

}  // namespace engine
