#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BackTarget.h"
#include "game/ui/PanelVolume.h"

namespace game {

// The pause panel: freezes the game from the moment it is made, through its own hold on the
// time scale that nothing but its continue, retry or home gives back. Continue hands the pause
// to the HUD's countdown; retry and home give it back at once. Without its other buttons and
// sliders it is the "tap to continue" card of the first run and of a run that is over.
class PanelPause : public PanelVolume, public BackTarget {
 public:
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::Button> btnRetry;
  engine::Ref<engine::Button> btnContinue;
  engine::Ref<engine::Button> btnExit;

  // The pause itself, for every pause path: the hold on the time scale and the paused phase.
  static void Take();
  static void Give();

  void Awake() override;
  void Start() override;
  // Gone any other way than its own buttons (the scene ending): the stop goes with it.
  void OnDestroy() override;
  void Continue();
  void Retry();
  void BackHome();
  void OnBack() override { Continue(); }

 private:
  void Close(bool countDown);

  bool closed_ = false;
  bool took_ = false;
};

}  // namespace game
