#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class WrapMode { Once, Loop };
enum class Interpolation { Linear, Smooth };  // Smooth: a curve through the keys

struct Keyframe {
  float time;
  glm::vec3 value;  // a position, Euler angles in degrees, or a scale
};

// A pose of one part: what a clip writes.
struct PartPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// Keyframes for the named child parts of a model (local position, rotation, scale), and events
// at clip times that call named operations on the animated object's behaviours.
//
//   auto run = std::make_shared<AnimationClip>("Run", 0.6f, WrapMode::Loop);
//   run->Rotation("LegL", {{0, {30, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.6f, {30, 0, 0}}})
//       .Event(0.6f, "Step");
class AnimationClip {
 public:
  enum class Property { Position, Rotation, Scale };
  struct Track {
    std::string part;  // a path below the animated object ("Body/ArmL") or a name at any depth
    Property property;
    Interpolation interpolation;
    std::vector<Keyframe> keys;  // sorted by time
  };
  struct Event {
    float time;
    std::string function;
  };

  // A length of 0 takes the last key's or event's time.
  AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once);

  AnimationClip& Position(std::string part, std::vector<Keyframe> keys,
                          Interpolation interpolation = Interpolation::Smooth);
  AnimationClip& Rotation(std::string part, std::vector<Keyframe> eulerKeys,
                          Interpolation interpolation = Interpolation::Smooth);
  AnimationClip& Scale(std::string part, std::vector<Keyframe> keys,
                       Interpolation interpolation = Interpolation::Smooth);
  AnimationClip& AddEvent(float time, std::string function);

  const std::string& name() const { return name_; }
  float length() const;
  WrapMode wrap() const { return wrap_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<Event>& events() const { return events_; }

  // The track's value at `time` (clamped to its keys).
  static glm::vec3 Sample(const Track& track, float time);

  // Every track's value at `time` as Sample gives it, in track order; rotation tracks also as a
  // quaternion. The last time asked for is kept: animators that play a clip in step (figures of
  // one kind idling since their level was built) share one evaluation.
  struct Sampled {
    std::vector<glm::vec3> values;
    std::vector<glm::quat> rotations;  // for rotation tracks; identity for the others
  };
  const Sampled& SampleAll(float time) const;

 private:
  AnimationClip& AddTrack(std::string part, Property property, std::vector<Keyframe> keys,
                          Interpolation interpolation);

  std::string name_;
  float length_;
  WrapMode wrap_;
  std::vector<Track> tracks_;
  std::vector<Event> events_;  // sorted by time
  mutable Sampled sampled_;
  mutable uint32_t sampledTime_ = 0;  // the bits of the time sampled_ holds
  mutable bool sampledValid_ = false;
};

}  // namespace engine
