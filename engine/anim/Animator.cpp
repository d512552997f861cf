/*
 * Plays a controller's states on the parts of a model and writes the blended pose to their
 * transforms. Advance drives one frame: it binds parts if needed, moves the current state and a
 * fading-in one forward, fires their clip events, looks for a transition when no fade is running,
 * and then writes the pose. Setters store parameter values that the transition checks read later.
 * Event handlers may call back into Play, CrossFade or SetController mid-frame, so those calls
 * bump a shared generation counter that the update compares to learn that its work is void.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Viewers.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using Kind = AnimatorController::ParameterKind;

// Keeps StateLength above zero, since event cycles, exit times and normalizedTime divide by it and
// a looping clip is wrapped with it.
constexpr float kMinLength = 1e-4f;
constexpr int kMaxLoopsPerFrame = 4;  // a huge step never floods events
const std::string kNoState;

// At w = 0 this gives a, at w = 1 it gives b; a position going from 2 to 4 at w = 0.25 gives 2.5.
// Rotations need slerp to turn evenly and stay unit length.
PartPose Mix(const PartPose& a, const PartPose& b, float w) {
  return {a.position + (b.position - a.position) * w, glm::slerp(a.rotation, b.rotation, w),
          a.scale + (b.scale - a.scale) * w};
}

}  // namespace

// Starts from scratch: parameters take their defaults, and state -1 makes the next Advance enter
// the default state. Indices into the old controller's states and tracks would be meaningless, so
// the bindings go too.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  if (controller_) {
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue ? 1 : 0);
  }
  current_ = Playing{};
  fading_ = false;
  bound_ = false;
  parts_.clear();
  trackParts_.clear();
  ++generation_;
}

// The system holds plain pointers to animators, so registered_ pairs each registration with one
// removal. States and times are not reset here: a re-enabled animator carries on where it stopped.
void Animator::OnEnable() {
  if (registered_) return;
  world().GetSystem<AnimatorSystem>().Register(*this);
  registered_ = true;
}

void Animator::OnDisable() {
  if (!registered_) return;
  if (auto* system = world().FindSystem<AnimatorSystem>()) system->Unregister(*this);
  registered_ = false;
}

// ---------------------------------------------------------------- parameters

int Animator::Parameter(std::string_view name) const {
  return controller_ ? controller_->FindParameter(name) : -1;
}

// The setters call this before they store the value and also for unknown names, so an observer
// that reads the parameter back still sees the old value.
void Animator::Notify(std::string_view name, Kind kind, bool value, bool known) const {
  auto* system = world().FindSystem<AnimatorSystem>();
  if (system != nullptr && system->parameterObserver) {
    system->parameterObserver({*this, name, kind, value, known});
  }
}

void Animator::SetBool(std::string_view name, bool value) {
  const int p = Parameter(name);
  Notify(name, Kind::Bool, value, p >= 0);
  if (p < 0) {
    if (controller_) controller_->WarnOnce("no parameter named", name);
    return;
  }
  values_[static_cast<size_t>(p)] = value ? 1 : 0;
}

// Also reads a trigger: true while it waits to be taken. An unknown name reads as false without a
// log.
bool Animator::GetBool(std::string_view name) const {
  const int p = Parameter(name);
  return p >= 0 && values_[static_cast<size_t>(p)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int p = Parameter(name);
  Notify(name, Kind::Trigger, true, p >= 0);
  if (p < 0) {
    if (controller_) controller_->WarnOnce("no parameter named", name);
    return;
  }
  values_[static_cast<size_t>(p)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int p = Parameter(name);
  Notify(name, Kind::Trigger, false, p >= 0);
  if (p < 0) {
    if (controller_) controller_->WarnOnce("no parameter named", name);
    return;
  }
  values_[static_cast<size_t>(p)] = 0;
}

// ---------------------------------------------------------------- states

Animator::Playing Animator::Enter(int state) const {
  Playing p;
  p.state = state;
  return p;
}

// A state without a clip counts as one second long, which gives exit times something to measure
// against.
float Animator::StateLength(int state) const {
  const auto& s = controller_->states()[static_cast<size_t>(state)];
  return s.clip ? std::max(s.clip->length(), kMinLength) : 1.0f;
}

// Playing the state that is already current restarts it from time 0, and a running fade is
// dropped.
void Animator::Play(std::string_view state) {
  if (!controller_) return;
  const int s = controller_->FindState(state);
  if (s < 0) {
    controller_->WarnOnce("no state named", state);
    return;
  }
  current_ = Enter(s);
  fading_ = false;
  ++generation_;
}

void Animator::CrossFade(std::string_view state, float seconds) {
  if (!controller_) return;
  const int s = controller_->FindState(state);
  if (s < 0) {
    controller_->WarnOnce("no state named", state);
    return;
  }
  // Before the first Advance no state is entered yet, but a fade needs a source. A found target
  // proves there is at least one state.
  if (current_.state < 0) current_ = Enter(controller_->defaultState());
  StartTransition(s, seconds);
}

// During a cross-fade this is still the state being left; the target takes over when the fade
// ends.
const std::string& Animator::currentStateName() const {
  if (!controller_ || current_.state < 0) return kNoState;
  return controller_->states()[static_cast<size_t>(current_.state)].name;
}

const std::string& Animator::nextStateName() const {
  if (!controller_ || !fading_) return kNoState;
  return controller_->states()[static_cast<size_t>(next_.state)].name;
}

// Not wrapped for loops: 1.5 s into a 0.6 s clip gives 2.5.
float Animator::normalizedTime() const {
  if (!controller_ || current_.state < 0) return 0.0f;
  return current_.time / StateLength(current_.state);
}

// A fade of zero or less cuts at once, so fadeSeconds_ is above zero whenever fading_ is set and
// WritePose can divide by it. During a running fade only the target is replaced; current_ stays
// the source.
void Animator::StartTransition(int to, float seconds) {
  ++generation_;
  if (seconds <= 0.0f) {
    current_ = Enter(to);
    fading_ = false;
    return;
  }
  next_ = Enter(to);
  fading_ = true;
  fadeElapsed_ = 0.0f;
  fadeSeconds_ = seconds;
}

// ---------------------------------------------------------------- update

void Animator::Advance(float dt) {
  if (!controller_ || controller_->states().empty()) return;
  if (!bound_) Bind();
  if (current_.state < 0) current_ = Enter(controller_->defaultState());
  // A negative speed holds the animation still rather than playing it backwards.
  const float step = std::max(dt * speed, 0.0f);

  // An event may play another state or swap the controller: what this frame was doing is void
  // then, and the new state moves from the next frame.
  const unsigned generation = generation_;
  // Two separate stops: false means an event disabled this animator, a changed generation means an
  // event replaced the state or the controller.
  if (!AdvanceState(current_, step) || generation != generation_) return;
  if (fading_) {
    if (!AdvanceState(next_, step) || generation != generation_) return;
    // The fade runs on the animator's step without the states' own speeds, so it still finishes
    // when a state's speed is 0.
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeSeconds_) {
      // The target has been playing since the fade began and keeps its time, so its events at time
      // 0 do not fire again.
      current_ = next_;
      fading_ = false;
    }
  } else {
    // Not reached during a fade: a trigger set then stays in values_ until a frame that starts
    // without one.
    CheckTransitions();
  }
  WritePose();
}

bool Animator::AdvanceState(Playing& p, float step) {
  const auto& state = controller_->states()[static_cast<size_t>(p.state)];
  p.previous = p.time;
  p.time += step * std::max(state.speed, 0.0f);
  bool alive = true;
  const unsigned generation = generation_;
  if (state.clip && !state.clip->events().empty()) {
    // Hold the clip: an event may swap the controller.
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    alive = FireEvents(*clip, p, StateLength(p.state));
  }
  if (generation == generation_) p.fresh = false;  // else `p` is already the next state
  return alive;
}

bool Animator::FireEvents(const AnimationClip& clip, const Playing& p, float length) {
  const unsigned generation = generation_;
  const bool loop = clip.wrap() == WrapMode::Loop;
  // Counts which repeats of a loop the step touches. With length 0.6, going from 0.55 to 0.65
  // covers cycles 0 and 1, so an event at 0.6 is found in cycle 0 and one at 0 in cycle 1, both at
  // 0.6 s.
  const int firstCycle = loop ? static_cast<int>(std::floor(p.previous / length)) : 0;
  const int lastCycle =
      loop ? std::min(static_cast<int>(std::floor(p.time / length)), firstCycle + kMaxLoopsPerFrame)
           : 0;
  for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    for (const auto& e : clip.events()) {
      const float at = static_cast<float>(cycle) * length + e.time;
      // (previous, time], and [0, time] on the state's first advance.
      const bool due = (at > p.previous || (p.fresh && at >= p.previous)) && at <= p.time;
      // A clip that plays once ignores events placed past its length, although the state's time
      // keeps growing beyond it.
      if (!due || (!loop && e.time > length)) continue;
      if (!gameObject().SendMessage(e.function)) {
        controller_->WarnOnce("no behaviour handles animation event", e.function);
      }
      // Checked after each call, since any handler may disable the animator or change state. A
      // state change alone still returns true, so callers compare the generation themselves.
      if (!isActiveAndEnabled() || generation != generation_) return isActiveAndEnabled();
    }
  }
  return true;
}

void Animator::CheckTransitions() {
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 takes the any-state transitions and pass 1 those of the current state; the first that
    // fits wins.
    for (const auto* t : controller_->TransitionsFrom(pass == 0 ? -1 : current_.state)) {
      const bool anyState = t->from == -1;
      if (anyState && t->to == current_.state && !t->canTransitionToSelf) continue;
      if (!ExitTimeReached(*t) || !ConditionsHold(*t)) continue;
      // Only the transition taken uses up its triggers; one that failed on another condition
      // leaves them set. ConditionsHold has already ruled out negative indices.
      for (const auto& c : t->conditions) {
        const auto& param = controller_->parameters()[static_cast<size_t>(c.parameter)];
        if (param.kind == Kind::Trigger) values_[static_cast<size_t>(c.parameter)] = 0;
      }
      StartTransition(t->to, t->fadeSeconds);
      return;
    }
  }
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& t) const {
  // A transition with no condition at all waits for the clip's end.
  const bool hasExit = t.hasExitTime || t.conditions.empty();
  if (!hasExit) return true;
  const float exit = t.hasExitTime ? t.exitTime : 1.0f;
  const float length = StateLength(current_.state);
  const float now = current_.time / length;
  if (now < exit) return false;
  const auto& clip = controller_->states()[static_cast<size_t>(current_.state)].clip;
  const bool loop = clip && clip->wrap() == WrapMode::Loop;
  if (!loop || exit >= 1.0f) return true;
  // On a loop the exit point comes round once per cycle: only the frame that crosses it counts.
  const float before = current_.previous / length;
  // With exit 0.5, a step from 0.45 to 0.55 changes the floor from -1 to 0 and counts; the next,
  // from 0.55 to 0.65, stays at 0 and does not.
  return std::floor(now - exit) != std::floor(before - exit);
}

// All conditions must hold. An index of -1 marks a name that was not found, which keeps the
// transition from firing.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  for (const auto& c : t.conditions) {
    if (c.parameter < 0) return false;
    const bool set = values_[static_cast<size_t>(c.parameter)] != 0;
    if (set != c.value) return false;
  }
  return true;
}

// ---------------------------------------------------------------- pose

void Animator::Bind() {
  bound_ = true;
  parts_.clear();
  trackParts_.clear();
  for (const auto& state : controller_->states()) {
    std::vector<int>& map = trackParts_.emplace_back();
    if (!state.clip) continue;
    for (const auto& track : state.clip->tracks()) {
      const int part = BindPart(track.part);
      // A missing part is stored as -1 to keep the map in step with the clip's tracks.
      map.push_back(part);
      if (part < 0) continue;
      BoundPart& b = parts_[static_cast<size_t>(part)];
      // The flags gather over all states' clips: a property that one clip moves is also written in
      // the others, where it returns to rest.
      b.position |= track.property == AnimationClip::Property::Position;
      b.rotation |= track.property == AnimationClip::Property::Rotation;
      b.scale |= track.property == AnimationClip::Property::Scale;
    }
  }
  pose_.resize(parts_.size());
  nextPose_.resize(parts_.size());
}

// Tracks with the same path share one entry, so their properties end up in one pose. An empty path
// means the animated object itself.
int Animator::BindPart(const std::string& path) {
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].path == path) return static_cast<int>(i);
  }
  Transform* t = &transform();
  if (!path.empty()) {
    t = transform().Find(path);
    if (t == nullptr) t = transform().FindDeep(path);
  }
  if (t == nullptr) {
    controller_->WarnOnce("no part named", path);
    return -1;
  }
  BoundPart b;
  b.path = path;
  b.object = Ref<SceneObject>(t->gameObject());
  b.rest = {t->localPosition(), t->localRotation(), t->localScale()};
  parts_.push_back(std::move(b));
  return static_cast<int>(parts_.size()) - 1;
}

void Animator::Evaluate(const Playing& p, std::vector<PartPose>& pose) const {
  // The buffers are reused between frames, so everything the clip does not set must first go back
  // to rest.
  for (size_t i = 0; i < parts_.size(); ++i) pose[i] = parts_[i].rest;
  const auto& state = controller_->states()[static_cast<size_t>(p.state)];
  if (!state.clip) return;
  const float length = StateLength(p.state);
  // A loop wraps, so 1.5 s into a 0.6 s clip samples near 0.3; a clip played once holds its end.
  const float t =
      state.clip->wrap() == WrapMode::Loop ? std::fmod(p.time, length) : std::min(p.time, length);
  const auto& tracks = state.clip->tracks();
  const auto& map = trackParts_[static_cast<size_t>(p.state)];
  const AnimationClip::Sampled& sampled = state.clip->SampleAll(t);
  for (size_t k = 0; k < tracks.size(); ++k) {
    if (map[k] < 0) continue;
    PartPose& out = pose[static_cast<size_t>(map[k])];
    const glm::vec3& v = sampled.values[k];
    switch (tracks[k].property) {
      case AnimationClip::Property::Position:
        out.position = v;
        break;
      case AnimationClip::Property::Rotation:
        out.rotation = sampled.rotations[k];
        break;
      case AnimationClip::Property::Scale:
        out.scale = v;
        break;
    }
  }
}

void Animator::WritePose() {
  // Each pose follows from the state alone, so one left out costs nothing later.
  if (parts_.empty() || (poseOnlyForLooks && !Viewers::Any())) return;
  Evaluate(current_, pose_);
  if (fading_) {
    Evaluate(next_, nextPose_);
    const float w = std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f);
    for (size_t i = 0; i < pose_.size(); ++i) pose_[i] = Mix(pose_[i], nextPose_[i], w);
  }
  for (size_t i = 0; i < parts_.size(); ++i) {
    SceneObject* o = parts_[i].object.get();
    // The part's object may be gone since binding; the other parts are still written.
    if (o == nullptr) continue;
    Transform& t = o->transform();
    if (parts_[i].position) t.SetLocalPosition(pose_[i].position);
    if (parts_[i].rotation) t.SetLocalRotation(pose_[i].rotation);
    if (parts_[i].scale) t.SetLocalScale(pose_[i].scale);
  }
}

}  // namespace engine
