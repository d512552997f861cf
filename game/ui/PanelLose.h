#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BackTarget.h"

namespace game {

// The lose panel: retry the same level, or back to the before-play screen. Its two upgrade
// buttons carry their own behaviour; the panel gives them no action.
class PanelLose : public engine::Behaviour, public BackTarget {
 public:
  engine::Ref<engine::Button> BtnUpgradeAtk;
  engine::Ref<engine::Button> BtnUpgradeHp;
  engine::Ref<engine::Button> BtnReTry;
  engine::Ref<engine::Button> BtnBack;
  // Shown only when the run can be replayed.
  engine::Ref<engine::Button> BtnReplay;

  void Start() override;

  void ClickRetry();
  void ClickBack();
  // The last seconds before the death, replayed over this panel.
  void ClickReplay();
  void ClickUpgradeAtk() {}
  void ClickUpgradeHp() {}
  void ClosePanel();
  // As the back button of the panel: home.
  void OnBack() override { ClickBack(); }

 private:
  bool closed_ = false;
};

}  // namespace game
