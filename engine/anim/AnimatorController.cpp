/*
 * Builds and looks up the state machine that animators play: parameters, states and the
 * transitions between them. Names are turned into indices while the machine is being defined, so
 * parameters and states must be added before the transitions that mention them. Transitions are
 * owned in one list and also filed by source state, which lets an animator fetch just the
 * candidates for its state. Mistakes in names are logged and leave a transition that cannot fire,
 * so chained calls go on working.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// A repeated name keeps the first declaration, its kind and default included.
AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  if (FindParameter(name) >= 0) return *this;
  // The index entry copies the name and takes the size before the push, so this has to come before
  // the name is moved away.
  parameterIndex_.emplace(name, static_cast<int>(parameters_.size()));
  parameters_.push_back({std::move(name), ParameterKind::Bool, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  if (FindParameter(name) >= 0) return *this;
  parameterIndex_.emplace(name, static_cast<int>(parameters_.size()));
  parameters_.push_back({std::move(name), ParameterKind::Trigger, false});
  return *this;
}

// Names are not checked for repeats; FindState returns the first match.
AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

// Each transition has its own allocation, so the returned reference and the pointers in bySource_
// stay valid as the list grows.
AnimatorController::Transition& AnimatorController::NewTransition(int from, int to) {
  auto t = std::make_unique<Transition>();
  t->from = from;
  t->to = to;
  t->owner_ = this;
  transitions_.push_back(std::move(t));
  if (from >= -1) {
    // Source -1 goes to slot 0 and state 2 to slot 3. A source of -2 is filed nowhere, so
    // TransitionsFrom does not return it.
    const size_t slot = static_cast<size_t>(from + 1);
    if (bySource_.size() <= slot) bySource_.resize(slot + 1);
    bySource_[slot].push_back(transitions_.back().get());
  }
  return *transitions_.back();
}

// The table reaches only as far as the highest source with a transition; states beyond it get the
// shared empty list.
const std::vector<const AnimatorController::Transition*>& AnimatorController::TransitionsFrom(
    int state) const {
  static const std::vector<const Transition*> kNone;
  const size_t slot = static_cast<size_t>(state + 1);
  return state >= -1 && slot < bySource_.size() ? bySource_[slot] : kNone;
}

AnimatorController::Transition& AnimatorController::AddTransition(std::string_view from,
                                                                  std::string_view to) {
  const int f = FindState(from);
  const int t = FindState(to);
  // A failed lookup gives -1, which as a source would mean any state, so it must be caught before
  // NewTransition.
  if (f < 0 || t < 0) {
    Log::Error("Animator '" + name_ + "': transition " + std::string(from) + " -> " +
               std::string(to) + " names an unknown state");
    // Parked on an impossible source so it never fires.
    return NewTransition(-2, 0);
  }
  return NewTransition(f, t);
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(std::string_view to) {
  const int t = FindState(to);
  if (t < 0) {
    Log::Error("Animator '" + name_ + "': any-state transition to unknown state " +
               std::string(to));
    return NewTransition(-2, 0);
  }
  return NewTransition(-1, t);
}

// An unknown name leaves the earlier default in place.
void AnimatorController::SetDefaultState(std::string_view name) {
  const int s = FindState(name);
  if (s >= 0) {
    defaultState_ = s;
  } else {
    Log::Error("Animator '" + name_ + "': no state " + std::string(name) + " to start in");
  }
}

int AnimatorController::FindParameter(std::string_view name) const {
  const auto it = parameterIndex_.find(std::string(name));
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorController::WarnOnce(std::string_view what, std::string_view name) const {
  // The line break keeps the two parts of the key apart, so different pairs do not run together
  // into one.
  std::string key = std::string(what) + '\n' + std::string(name);
  if (!warned_.insert(std::move(key)).second) return;
  Log::Error("Animator '" + name_ + "': " + std::string(what) + " '" + std::string(name) + "'");
}

// Leaves kind untouched when the name is unknown.
int AnimatorController::ResolveParameter(std::string_view name, ParameterKind* kind) const {
  const int p = FindParameter(name);
  if (p < 0) {
    WarnOnce("a transition names no parameter", name);
    return -1;
  }
  if (kind != nullptr) *kind = parameters_[static_cast<size_t>(p)].kind;
  return p;
}

// An unknown parameter is still added, as index -1; dropping it would leave the transition with
// fewer conditions and let it fire too easily.
AnimatorController::Transition& AnimatorController::Transition::If(std::string_view parameter) {
  const int p = owner_->ResolveParameter(parameter, nullptr);
  conditions.push_back({p, true});
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::IfNot(
    std::string_view boolParameter) {
  return When(boolParameter, false);
}

AnimatorController::Transition& AnimatorController::Transition::When(std::string_view boolParameter,
                                                                     bool value) {
  ParameterKind kind = ParameterKind::Bool;
  const int p = owner_->ResolveParameter(boolParameter, &kind);
  if (p >= 0 && kind == ParameterKind::Trigger && !value) {
    owner_->WarnOnce("a trigger can only be tested for set", boolParameter);
  }
  conditions.push_back({p, value});
  return *this;
}

// Works together with any conditions: both must be met. Negative times count as 0, which is
// reached at once.
AnimatorController::Transition& AnimatorController::Transition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = std::max(normalizedTime, 0.0f);
  return *this;
}

// Zero makes the change a cut, with no blending.
AnimatorController::Transition& AnimatorController::Transition::Fade(float seconds) {
  fadeSeconds = std::max(seconds, 0.0f);
  return *this;
}

// Read just for any-state transitions; without it, one whose condition stays true would keep
// restarting its own target.
AnimatorController::Transition& AnimatorController::Transition::AllowSelf(bool allow) {
  canTransitionToSelf = allow;
  return *this;
}

}  // namespace engine
