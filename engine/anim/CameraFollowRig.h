#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// The two world axes a rig moves its object along: horizontal first. ZY: horizontal is z (a
// road's run direction), vertical is y.
enum class FollowAxes { XY, XZ, ZY };

struct CameraTarget {
  Ref<SceneObject> target;
  float horizontalInfluence = 1.0f;
  float verticalInfluence = 1.0f;
  glm::vec2 offset{0.0f};  // along the horizontal and vertical axes
  float blendInSeconds = 0.0f;
  float blend = 1.0f;  // how far its influence has blended in
};

// Moves its object along two world axes to follow the influence-weighted mean of its targets
// (plus each target's offset), smoothed per axis. The third axis is left alone.
//
// Targets whose object is gone are dropped. With no target it stops where it is. Steps others
// make between its updates (a position shake) ride on top of the follow and are kept until
// ResetMovement. Runs in the late phase, before the constraints (ConstraintSystem), so a
// look-at on the same object aims from where the rig put it.
class CameraFollowRig : public Behaviour {
 public:
  FollowAxes axes = FollowAxes::ZY;
  bool followHorizontal = true;
  bool followVertical = true;
  float horizontalFollowSmoothness = 0.15f;  // seconds to close most of the gap; 0 snaps
  float verticalFollowSmoothness = 0.15f;
  std::vector<CameraTarget> targets;

  CameraTarget& AddTarget(SceneObject& target, float horizontalInfluence = 1.0f,
                          float verticalInfluence = 1.0f, float blendInSeconds = 0.0f,
                          const glm::vec2& offset = glm::vec2(0.0f));
  void RemoveTarget(const SceneObject& target);
  void RemoveAllTargets() { targets.clear(); }
  CameraTarget* GetTarget(int index);  // null when out of range; dead targets are skipped
  int targetCount() const;

  // Forget speed and carried offsets: start smoothly from where the object stands.
  void ResetMovement() { synced_ = false; }

  void Apply(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Axis {
    float rig = 0.0f;  // the followed position
    float velocity = 0.0f;
    float displacement = 0.0f;  // what others added on top
    float written = 0.0f;       // what we wrote last
  };
  void DropDeadTargets();
  void Follow(Axis& axis, float current, float goal, float smoothness, float dt) const;

  Axis horizontal_;
  Axis vertical_;
  bool synced_ = false;
  bool registered_ = false;
};

// Critically damped approach of `target` (the usual smooth-damp), overshoot-free.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace engine
