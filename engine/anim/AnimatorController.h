#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A state machine for Animator, defined in code:
//
//   auto c = std::make_shared<AnimatorController>("Hero");
//   c->AddTrigger("jump").AddBool("playing");
//   c->AddState("Idle", idleClip);            // the first state is where it starts
//   c->AddState("Run", runClip);
//   c->AddState("Jump", jumpClip);
//   c->AddTransition("Idle", "Run").If("playing").Fade(0.1f);
//   c->AddAnyStateTransition("Jump").If("jump").Fade(0.05f);
//   c->AddTransition("Jump", "Run").ExitTime(1.0f).Fade(0.1f);
//
// A trigger stays set until a transition that names it is taken. Transitions are checked
// any-state ones first, then the current state's, each in the order added; one per frame.
class AnimatorController {
 public:
  enum class ParameterKind { Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterKind kind;
    bool defaultValue;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: holds the rest pose for 1 s
    float speed;
  };
  struct Condition {
    int parameter;
    bool value;  // a trigger is always tested for true
  };

  class Transition {
   public:
    // Holds while the bool is true or the trigger is set.
    Transition& If(std::string_view parameter);
    Transition& IfNot(std::string_view boolParameter);
    Transition& When(std::string_view boolParameter, bool value);
    // Only once the source state's clip has played this far (normalized: 1 = one whole clip).
    Transition& ExitTime(float normalizedTime);
    Transition& Fade(float seconds);           // cross-fade duration
    Transition& AllowSelf(bool allow = true);  // any-state only: may restart the current state

    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float fadeSeconds = 0.1f;
    bool canTransitionToSelf = false;

   private:
    friend class AnimatorController;
    AnimatorController* owner_ = nullptr;
  };

  explicit AnimatorController(std::string name = "Animator");
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                               float speed = 1.0f);
  // Unknown state names are logged and give a transition that never fires.
  Transition& AddTransition(std::string_view from, std::string_view to);
  Transition& AddAnyStateTransition(std::string_view to);
  void SetDefaultState(std::string_view name);

  const std::string& name() const { return name_; }
  int FindParameter(std::string_view name) const;  // -1 when unknown
  int FindState(std::string_view name) const;      // -1 when unknown
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }
  // The transitions out of a state (-1: the any-state ones), in the order added, so a frame
  // checks only those that can fire. A transition's source is the one it was added with.
  const std::vector<const Transition*>& TransitionsFrom(int state) const;
  int defaultState() const { return defaultState_; }

  // Logs "what" about `name` the first time only; shared by every animator on this controller.
  void WarnOnce(std::string_view what, std::string_view name) const;

 private:
  Transition& NewTransition(int from, int to);
  int ResolveParameter(std::string_view name, ParameterKind* kind) const;

  std::string name_;
  std::vector<Parameter> parameters_;
  std::unordered_map<std::string, int> parameterIndex_;
  std::vector<State> states_;
  std::vector<std::unique_ptr<Transition>> transitions_;
  std::vector<std::vector<const Transition*>> bySource_;  // [0] any state, [s + 1] state s
  int defaultState_ = 0;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
