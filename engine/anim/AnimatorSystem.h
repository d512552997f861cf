#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/System.h"

namespace engine {

class Animator;

// Every parameter write on an animator, for tracing. `known` is false for names the
// controller lacks; for a trigger, `value` is true on set and false on reset.
struct AnimatorParameterSet {
  const Animator& animator;
  std::string_view parameter;
  AnimatorController::ParameterKind kind;
  bool value;
  bool known;
};

// Advances the world's enabled animators in the animation phase (after tweens). Animators
// enabled while it runs start with the next frame.
class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(World& world) : System(world) {}

  void OnAnimate() override;

  std::function<void(const AnimatorParameterSet&)> parameterObserver;

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  size_t animatorCount() const;

 private:
  std::vector<Animator*> animators_;  // null where one left during a walk
  bool holes_ = false;
};

}  // namespace engine
