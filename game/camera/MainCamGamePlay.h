#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class LookAtConstraint;
class CameraFollowRig;
class TweenPath;
}  // namespace engine

namespace game {

// The gameplay camera: points the follow rig, the look-at constraint and the start-of-level
// flight at the current hero, and changes framing for jump points, the boss fight and death.
class MainCamGamePlay : public engine::Behaviour {
 public:
  engine::Ref<engine::LookAtConstraint> lookAtConstraint;
  engine::Ref<engine::CameraFollowRig> followRig;
  engine::Ref<engine::TweenPath> flightPath;
  glm::vec3 originPos{0.0f};
  glm::vec3 choosePos{0.0f};
  glm::quat quaternion{1.0f, 0.0f, 0.0f, 0.0f};
  bool isBackHome = false;
  bool isRePlay = false;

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
};

}  // namespace game
