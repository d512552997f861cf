#pragma once

namespace engine {

class World;

// A per-world engine facility (physics, tweens, animators, rendering, audio, input) that takes
// part in the frame at fixed points. See World::Frame for the order.
class System {
 public:
  explicit System(World& world) : world_(world) {}
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  virtual void OnInput() {}
  virtual void OnFixedStep(float /*dt*/) {}  // after every behaviour's FixedUpdate
  virtual void OnTweens() {}                 // after Update and routines
  virtual void OnAnimate() {}                // after tweens
  virtual void OnLateUpdate() {}             // after every behaviour's LateUpdate
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  // The app went to the background (or lost focus) or came back, between two frames; told
  // after the behaviours.
  virtual void OnApplicationPause(bool /*paused*/) {}

 protected:
  World& world_;
};

}  // namespace engine
