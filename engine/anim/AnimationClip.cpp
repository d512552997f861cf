/*
 * Builds a clip from keyframed tracks and timed events, and samples every track at a given time.
 * The chained builder calls keep keys and events in time order, which the binary search and the
 * length calculation depend on. Sampling fills one result per track, in track order, and keeps the
 * latest result so that repeated requests for the same time cost nothing.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), wrap_(wrap) {}

AnimationClip& AnimationClip::Position(std::string part, std::vector<Keyframe> keys,
                                       Interpolation interpolation) {
  return AddTrack(std::move(part), Property::Position, std::move(keys), interpolation);
}

AnimationClip& AnimationClip::Rotation(std::string part, std::vector<Keyframe> eulerKeys,
                                       Interpolation interpolation) {
  return AddTrack(std::move(part), Property::Rotation, std::move(eulerKeys), interpolation);
}

AnimationClip& AnimationClip::Scale(std::string part, std::vector<Keyframe> keys,
                                    Interpolation interpolation) {
  return AddTrack(std::move(part), Property::Scale, std::move(keys), interpolation);
}

AnimationClip& AnimationClip::AddTrack(std::string part, Property property,
                                       std::vector<Keyframe> keys, Interpolation interpolation) {
  // An empty track is dropped because Sample() and length() read the first and last key unchecked.
  if (keys.empty()) return *this;
  // Stable, so keys sharing a time stay in the order given and can form a sudden step.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks_.push_back({std::move(part), property, interpolation, std::move(keys)});
  // Without this, asking again for the cached time would return results lacking the new track.
  sampledValid_ = false;
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
  Event e{std::max(time, 0.0f), std::move(function)};
  // Inserts after events with an equal time, so those keep the order they were added in.
  const auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                                   [](float t, const Event& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

float AnimationClip::length() const {
  // A length of zero, or a negative one clamped to zero, means the last key or event sets it.
  if (length_ > 0.0f) return length_;
  float last = 0.0f;
  for (const Track& t : tracks_) last = std::max(last, t.keys.back().time);
  for (const Event& e : events_) last = std::max(last, e.time);
  return last;
}

// The returned reference is to the shared cache: sampling another time overwrites it.
const AnimationClip::Sampled& AnimationClip::SampleAll(float time) const {
  // memcpy, not std::bit_cast: the browser build's standard library lacks it.
  uint32_t bits = 0;
  std::memcpy(&bits, &time, sizeof bits);
  if (sampledValid_ && bits == sampledTime_) return sampled_;
  sampled_.values.resize(tracks_.size());
  sampled_.rotations.resize(tracks_.size());
  for (size_t k = 0; k < tracks_.size(); ++k) {
    const glm::vec3 v = Sample(tracks_[k], time);
    sampled_.values[k] = v;
    // Euler angles are interpolated before conversion, so keys at 0 and 360 degrees give a full
    // turn.
    sampled_.rotations[k] = tracks_[k].property == Property::Rotation
                                ? Transform::QuatFromEuler(v)
                                : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  sampledTime_ = bits;
  sampledValid_ = true;
  return sampled_;
}

glm::vec3 AnimationClip::Sample(const Track& track, float time) {
  const std::vector<Keyframe>& k = track.keys;
  if (time <= k.front().time) return k.front().value;
  if (time >= k.back().time) return k.back().value;
  // Time is strictly inside the track here, so a key exists on both sides.
  const auto next = std::upper_bound(k.begin(), k.end(), time,
                                     [](float t, const Keyframe& key) { return t < key.time; });
  const size_t i1 = static_cast<size_t>(next - k.begin());
  const size_t i0 = i1 - 1;
  const float span = k[i1].time - k[i0].time;
  const float f = span > 1e-6f ? (time - k[i0].time) / span : 1.0f;
  const glm::vec3& p0 = k[i0].value;
  const glm::vec3& p1 = k[i1].value;
  if (track.interpolation == Interpolation::Linear) return p0 + (p1 - p0) * f;

  // Cubic Hermite with tangents from the neighbouring keys (flat at the ends), in seconds.
  auto tangent = [&k](size_t i) -> glm::vec3 {
    if (i == 0 || i + 1 >= k.size()) return glm::vec3(0.0f);
    const float dt = k[i + 1].time - k[i - 1].time;
    return dt > 1e-6f ? (k[i + 1].value - k[i - 1].value) / dt : glm::vec3(0.0f);
  };
  // Per-second slopes become per-segment ones. Keys 0, 2, 6 at 0, 1, 3 s: the middle slope is 2,
  // times span 2 gives m0 = 4, and time 2 yields 4.5.
  const glm::vec3 m0 = tangent(i0) * span;
  const glm::vec3 m1 = tangent(i1) * span;
  const float f2 = f * f;
  const float f3 = f2 * f;
  return (2.0f * f3 - 3.0f * f2 + 1.0f) * p0 + (f3 - 2.0f * f2 + f) * m0 +
         (-2.0f * f3 + 3.0f * f2) * p1 + (f3 - f2) * m1;
}

}  // namespace engine
