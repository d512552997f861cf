#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BackTarget.h"
#include "game/ui/PanelVolume.h"

namespace game {

// The pause panel: freezes the game while open; continue, retry and home all bring the time
// scale back to 1.
class PanelPause : public PanelVolume, public BackTarget {
 public:
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::Button> btnRetry;
  engine::Ref<engine::Button> btnContinue;
  engine::Ref<engine::Button> btnExit;

  void Start() override;
  void Continue();
  void Retry();
  void BackHome();
  void OnBack() override { Continue(); }

 private:
  bool closed_ = false;
};

}  // namespace game
