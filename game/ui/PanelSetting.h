#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BackTarget.h"
#include "game/ui/PanelVolume.h"

namespace game {

// The settings panel: the volume sliders, the comfort switches (vibration, reduced motion, game
// speed), the rating panel, more games and close. It leaves the time scale alone.
class PanelSetting : public PanelVolume, public BackTarget {
 public:
  engine::Ref<engine::Button> btnRate;
  engine::Ref<engine::Button> btnMoreGame;
  engine::Ref<engine::Button> btnExit;
  engine::Ref<engine::Button> btnVibration;
  engine::Ref<engine::Button> btnReducedMotion;
  engine::Ref<engine::Button> btnGameSpeed;

  void Start() override;
  void RateClick();
  void ClickMoreGame() {}
  void Exit();
  // Each switch flips its stored value, flushes and shows the new state on its button.
  void ToggleVibration();
  void ToggleReducedMotion();
  void ToggleGameSpeed();
  void ShowComfort();

  static std::string VibrationLabel(bool on);
  static std::string ReducedMotionLabel(bool on);
  static std::string GameSpeedLabel(int percent);
  void OnBack() override { Exit(); }
};

}  // namespace game
