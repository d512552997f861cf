#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The lose panel: retry the same level, or back to the before-play screen. Its two upgrade
// buttons carry their own behaviour; the panel gives them no action.
class PanelLose : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> BtnUpgradeAtk;
  engine::Ref<engine::Button> BtnUpgradeHp;
  engine::Ref<engine::Button> BtnReTry;
  engine::Ref<engine::Button> BtnBack;

  void Start() override;

  void ClickRetry();
  void ClickBack();
  void ClickUpgradeAtk() {}
  void ClickUpgradeHp() {}
  void ClosePanel();

 private:
  bool closed_ = false;
};

}  // namespace game
