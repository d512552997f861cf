#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shell/EventCallback.h"
#include "game/shell/EventID.h"

namespace engine {
class LookAtConstraint;
class CameraFollowRig;
class TweenPath;
}  // namespace engine

namespace game {

// The gameplay camera: points the follow rig, the look-at constraint and the start-of-level
// flight at the current hero, and changes framing for jump points, the boss fight and death.
//
// It outlives every level. The hero's and the body sensor's destruction removes the listeners of
// their events, so onStartLevel adds the per-level ones again for each level copy.
class MainCamGamePlay : public engine::Behaviour {
 public:
  // Rig offsets along (run direction, height): behind and above the hero.
  static constexpr glm::vec2 kRunOffset{-9.0f, 6.0f};
  static constexpr glm::vec2 kBossOffset{-10.5f, 6.0f};
  static constexpr float kRunPitch = 11.0f;
  static constexpr float kRunSmoothness = 0.2f;
  static constexpr float kTiltLimit = -12.0f;
  static constexpr float kTiltStep = 0.05f;
  static constexpr float kTiltStepSeconds = 0.015f;
  static constexpr int kChooseWaypoint = 4;

  engine::Ref<engine::LookAtConstraint> lookAtConstraint;
  engine::Ref<engine::CameraFollowRig> followRig;
  engine::Ref<engine::TweenPath> flightPath;
  glm::vec3 originPos{0.0f};
  glm::vec3 choosePos{0.0f};
  glm::quat quaternion{1.0f, 0.0f, 0.0f, 0.0f};
  bool isBackHome = false;
  bool isRePlay = false;

  void Start() override;

  void onStartLevel();
  void SetPlayerForCamera();
  void ResetPosAndAnim();
  void ResetPosChooseLv();
  void StartCamera();
  void EnableFollowPlayer();
  void OnPlayerJumpPlatform(std::array<bool, 2> b);
  void OnFightBoss();
  void Shake(float value);
  void OnHeroDie();

 private:
  void Listen(EventID id, std::function<void(MainCamGamePlay&, const std::any&)> handler);
  void TurnTo(float pitch, float seconds);
  engine::Routine _LookAtTilt();

  // Counts the view resets of the level set-ups, so a hand-over to the rig still pending from
  // the previous level (Home pressed just after the run began) does not fire on the new one.
  int viewResets_ = 0;
  std::map<EventID, EventCallback> listening_;  // the camera's own callback for each event
};

}  // namespace game
