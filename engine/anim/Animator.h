#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// Plays an AnimatorController on the named child parts of its object. Updated by the world's
// AnimatorSystem after tweens, in scaled time unless `unscaledTime`. Animation events call
// SceneObject::SendMessage on this object, so behaviours register their operations with
// Behaviour::OnMessage ("End", "OnDie", ...).
//
// Parts a clip does not animate show their rest pose (their local values when first bound), so
// cross-fades between clips that move different parts blend cleanly. Only the properties some
// clip animates are written; game code may move the rest freely.
class Animator : public Behaviour {
 public:
  float speed = 1.0f;
  bool unscaledTime = false;
  // Set when nothing but the picture reads the animated parts (no collider, sensor or game code
  // at or below them): with no renderer alive the pose is then not written at all. States,
  // events and parameters play on either way, and the next pose written is the one it would be.
  bool poseOnlyForLooks = false;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters by name. An unknown name logs once per controller and is otherwise ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);  // stays set until a transition takes it
  void ResetTrigger(std::string_view name);

  // Jump to a state at once, or cross-fade to it; unknown names log once.
  void Play(std::string_view state);
  void CrossFade(std::string_view state, float seconds);

  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  bool isInTransition() const { return fading_; }
  const std::string& nextStateName() const;  // during a cross-fade
  float normalizedTime() const;              // of the current state: 1 = one whole clip

  // Parts are found on the first update, their local values then being the rest pose. After
  // rebuilding a model, Rebind finds them again (taking their values at that moment).
  void Rebind() { bound_ = false; }

  // One update of `dt` seconds: times, events, transitions, then the pose.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;      // seconds into the state (keeps growing past a clip's end)
    float previous = 0.0f;  // time before this frame's advance
    bool fresh = true;      // events at time 0 are still due
  };
  struct BoundPart {
    std::string path;
    Ref<SceneObject> object;
    PartPose rest;
    bool position = false;
    bool rotation = false;
    bool scale = false;
  };

  void Bind();
  int BindPart(const std::string& path);
  Playing Enter(int state) const;
  float StateLength(int state) const;
  bool AdvanceState(Playing& p, float step);  // false when an event stopped this animator
  bool FireEvents(const AnimationClip& clip, const Playing& p, float length);
  void CheckTransitions();
  bool ExitTimeReached(const AnimatorController::Transition& t) const;
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void StartTransition(int to, float seconds);
  void Evaluate(const Playing& p, std::vector<PartPose>& pose) const;
  void WritePose();
  void Notify(std::string_view name, AnimatorController::ParameterKind kind, bool value,
              bool known) const;
  int Parameter(std::string_view name) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<char> values_;
  Playing current_;
  Playing next_;
  bool fading_ = false;
  float fadeElapsed_ = 0.0f;
  float fadeSeconds_ = 0.0f;
  unsigned generation_ = 0;  // bumps on every state change, so events stop firing into the old
  bool bound_ = false;
  bool registered_ = false;
  std::vector<BoundPart> parts_;
  std::vector<std::vector<int>> trackParts_;  // per state, per clip track: index in parts_
  std::vector<PartPose> pose_;
  std::vector<PartPose> nextPose_;
};

}  // namespace engine
