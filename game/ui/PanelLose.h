#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hero/PlayerParrent.h"
#include "game/ui/BtnUpgrade.h"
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
  // What ended the run, what to do about it, and a glow on the upgrade that would have helped.
  engine::Ref<engine::Text> txtCause;
  engine::Ref<engine::Text> txtAdvice;
  engine::Ref<engine::SceneObject> helpsAtk;
  engine::Ref<engine::SceneObject> helpsHp;

  struct Advice {
    std::string cause;
    std::string advice;
    std::optional<UpgradeType> helps;  // none: no upgrade would have changed it
  };
  // `bossHealthLeft`: the boss's health over its maximum at the death, 1 outside the fight.
  static Advice AdviceFor(DeathCause cause, float bossHealthLeft);

  static constexpr float kBossNearlyDown = 0.3f;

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
