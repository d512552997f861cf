#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/PanelVolume.h"

namespace game {

// The settings panel: the volume sliders, the rating panel, more games and close. It leaves the
// time scale alone.
class PanelSetting : public PanelVolume {
 public:
  engine::Ref<engine::Button> btnRate;
  engine::Ref<engine::Button> btnMoreGame;
  engine::Ref<engine::Button> btnExit;

  void Start() override;
  void RateClick();
  void ClickMoreGame() {}
  void Exit();
};

}  // namespace game
