#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Keeps the loading screen over the gameplay scene until that scene has settled (its level
// copied, the hero found, the surroundings laid out for it), so no frame shows it half built.
// A scene that never settles is shown anyway after kMaxSeconds of real time.
class LoadingCurtain : public engine::Behaviour {
 public:
  static constexpr int kSettleFrames = 2;
  static constexpr float kMaxSeconds = 1.0f;

  std::string sceneBelow = "GamePlay";

  void Awake() override;
  void Update() override;

 private:
  int settled_ = 0;
  double shownSince_ = -1.0;
};

}  // namespace game
