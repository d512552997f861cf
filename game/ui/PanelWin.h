#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BackTarget.h"
#include "game/ui/CoinEffect.h"
#include "game/ui/TapGuard.h"

namespace game {

// The win panel: the level's gold, the offer to add twice that again for a rewarded video, and
// the way on to the next level. The no-thanks button shows after 2 s of real time; a paid reward
// moves on by itself 1.5 s of real time later. Whichever comes first moves on, exactly once.
class PanelWin : public engine::Behaviour, public BackTarget {
 public:
  static constexpr float kNoThankDelay = 2.0f;   // real time
  static constexpr float kContinueDelay = 1.5f;  // real time, after the reward

  engine::Ref<engine::Button> BtnGetX2;
  engine::Ref<engine::Button> BtnNoThank;
  engine::Ref<engine::Text> txtCoinNum;
  engine::Ref<engine::Text> txtX2Num;  // what the video adds, on BtnGetX2
  engine::Ref<engine::Text> txtNoThank;  // BtnNoThank's label: once the video paid, it continues
  static constexpr const char* kContinueLabel = "CONTINUE";
  static constexpr const char* kNoRewardText = "Video closed early:\nno reward this time";
  int Gold = 0;
  engine::Ref<game::CoinEffect> CoinEffect;  // its object starts hidden

  void Start() override;

  void ClickGetX2();
  void SetX2();
  // The video was closed before its reward: say so, the offer stays.
  void NoReward();
  void ClickNoThank();
  void ClosePanel();
  // As no-thanks, once that button shows.
  void OnBack() override;

  bool rewardPaid() const { return rewardPaid_; }

 private:
  bool rewardPaid_ = false;
  bool movedOn_ = false;
  TapGuard videoGuard_;
};

}  // namespace game
