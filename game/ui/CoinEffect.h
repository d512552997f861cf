#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

// Coins that burst out from a start point to their spots and then fly to the coin counter,
// played by the win panel when the doubled reward is paid. Positions are local: the coins and
// `startPos` share one parent. `TargetPos` may share it too, or sit elsewhere on the same canvas
// (the HUD's counter); then the coins fly to where it shows.
class CoinEffect : public engine::Behaviour {
 public:
  static constexpr float kMoveDelay = 0.2f;   // scaled time
  static constexpr float kResetDelay = 2.0f;  // scaled time
  static constexpr float kBurstSeconds = 0.5f;
  static constexpr float kFlyMinSeconds = 0.5f;
  static constexpr float kFlyMaxSeconds = 0.7f;

  engine::Ref<engine::SceneObject> TargetPos;
  std::vector<engine::Ref<engine::SceneObject>> Coins;
  engine::Ref<engine::SceneObject> startPos;  // its transform is where the coins start
  std::vector<glm::vec3> vector3s;            // each coin's burst spot, in the order of Coins

  void Start() override;
  void PlayCoin();

 private:
  void MoveCoin(engine::SceneObject& coin);
  void ResetCoins();
  glm::vec3 TargetLocal(const engine::SceneObject& coin) const;
};

}  // namespace game
