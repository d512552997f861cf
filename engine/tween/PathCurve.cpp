/*
 * Turns a list of points into a curve that can be read by fraction of its length. The constructor
 * walks the curve once in even parameter steps and stores the running length at each sample.
 * Evaluate searches that table for the wanted distance, turns the hit back into a parameter and
 * passes it to AtParameter.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr int kSmoothSamples = 16;

glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

PathCurve::PathCurve(std::vector<glm::vec3> points, PathType type)
    : points_(std::move(points)), type_(type) {
  if (points_.size() < 2) return;
  // Two ends give a straight segment's length exactly, so one sample is enough; a curved one is
  // measured as 16 short chords.
  samplesPerSegment_ = type_ == PathType::Linear ? 1 : kSmoothSamples;
  const int segments = static_cast<int>(points_.size()) - 1;
  const int samples = segments * samplesPerSegment_;
  lengths_.reserve(static_cast<size_t>(samples) + 1);
  lengths_.push_back(0.0f);
  glm::vec3 previous = points_.front();
  for (int i = 1; i <= samples; ++i) {
    const glm::vec3 p = AtParameter(static_cast<float>(i) / samplesPerSegment_);
    lengths_.push_back(lengths_.back() + glm::length(p - previous));
    previous = p;
  }
}

glm::vec3 PathCurve::AtParameter(float u) const {
  const int last = static_cast<int>(points_.size()) - 1;
  // With 4 points, u = 3 would pick a segment past the end; clamped, it gives i = 2 and f = 1, the
  // last point.
  const int i = std::clamp(static_cast<int>(u), 0, last - 1);
  const float f = std::clamp(u - static_cast<float>(i), 0.0f, 1.0f);
  const glm::vec3& p1 = points_[static_cast<size_t>(i)];
  const glm::vec3& p2 = points_[static_cast<size_t>(i + 1)];
  if (type_ == PathType::Linear) return p1 + (p2 - p1) * f;
  // End segments have no outer neighbour, so the end point is used twice.
  const glm::vec3& p0 = points_[static_cast<size_t>(std::max(i - 1, 0))];
  const glm::vec3& p3 = points_[static_cast<size_t>(std::min(i + 2, last))];
  return CatmullRom(p0, p1, p2, p3, f);
}

glm::vec3 PathCurve::Evaluate(float t) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (points_.size() == 1) return points_.front();
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1.0f) return points_.back();
  const int samples = static_cast<int>(lengths_.size()) - 1;
  const float total = lengths_.back();
  float u = 0.0f;
  if (total <= 1e-6f) {
    u = t * samples;
  } else {
    const float d = t * total;
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    // The sample at or before d. Lengths 0, 2, 6 with t = 0.5: d = 3, j = 1, f = 0.25, u = 1.25.
    const int j = std::clamp(static_cast<int>(it - lengths_.begin()) - 1, 0, samples - 1);
    const float span = lengths_[static_cast<size_t>(j) + 1] - lengths_[static_cast<size_t>(j)];
    const float f = span > 1e-9f ? (d - lengths_[static_cast<size_t>(j)]) / span : 0.0f;
    u = static_cast<float>(j) + f;
  }
  return AtParameter(u / samplesPerSegment_);
}

}  // namespace engine
