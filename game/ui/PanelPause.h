#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BackTarget.h"
#include "game/ui/PanelVolume.h"

namespace game {

// The pause panel: freezes the game while open, through its own hold on the time scale that
// nothing but its continue, retry or home gives back.
class PanelPause : public PanelVolume, public BackTarget {
 public:
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::Button> btnRetry;
  engine::Ref<engine::Button> btnContinue;
  engine::Ref<engine::Button> btnExit;

  // The pause itself, for every pause path: the hold on the time scale and the paused phase.
  static void Take();
  static void Give();

  void Start() override;
  // Gone any other way than its own buttons (the scene ending): the stop goes with it.
  void OnDestroy() override;
  void Continue();
  void Retry();
  void BackHome();
  void OnBack() override { Continue(); }

 private:
  bool closed_ = false;
  bool started_ = false;
};

}  // namespace game
