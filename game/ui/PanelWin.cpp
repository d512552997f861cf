#include "game/ui/PanelWin.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GoldManager.h"
#include "game/shell/Saturating.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"
#include "game/ui/NotiRW.h"
#include "game/ui/PanelBind.h"

namespace game {
namespace {

// Appending to a "+" (instead of "+" + to_string) keeps GCC 12's -Wrestrict false alarm about
// the inlined insert quiet.
std::string Plus(int amount) {
  std::string text(1, '+');
  text += std::to_string(amount);
  return text;
}

}  // namespace

void PanelWin::Start() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayWin();
  BindClick(BtnGetX2, *this, &PanelWin::ClickGetX2);
  BindClick(BtnNoThank, *this, &PanelWin::ClickNoThank);
  if (BtnNoThank) BtnNoThank->gameObject().SetActive(false);
  Extension::StartDelayAction(*this, kNoThankDelay, true, [self = engine::Ref<PanelWin>(this)] {
    if (self && self->BtnNoThank) self->BtnNoThank->gameObject().SetActive(true);
  });
  Gold = GamePlayManager::instance ? GamePlayManager::instance->GoldHasGot : 0;
  if (txtCoinNum) txtCoinNum->text = Plus(Gold);
  if (txtX2Num) txtX2Num->text = Plus(SaturatingAdd(Gold, Gold));
}

void PanelWin::ClickGetX2() {
  // A double tap asks for one video.
  if (rewardPaid_ || movedOn_ || !videoGuard_.Allow()) return;
  AdsManager* ads = AdsManager::instance.get();
  if (ads == nullptr) return;
  ads->ShowRewardBasedVideo(
      [self = engine::Ref<PanelWin>(this)] {
        if (PanelWin* panel = self.get()) panel->SetX2();
      },
      [self = engine::Ref<PanelWin>(this)] {
        if (PanelWin* panel = self.get()) panel->NoReward();
      });
}

void PanelWin::SetX2() {
  // One reward per panel, however many videos report one.
  if (rewardPaid_ || movedOn_) return;
  rewardPaid_ = true;
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetInt(KeySave::Gold, SaturatingAdd(store.GetInt(KeySave::Gold, 0), 2LL * Gold));
  store.Flush();
  GoldManager::GetGold();
  EventDispatcherExtension::PostEvent(*this, EventID::UpdateCoin);
  if (NotiRW* notice = NotiRW::instance.get()) notice->ShowRW(0, SaturatingAdd(Gold, Gold));
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayCoin();
  if (game::CoinEffect* coins = CoinEffect.get()) {
    coins->gameObject().SetActive(true);
    coins->PlayCoin();
  }
  if (BtnGetX2) BtnGetX2->interactable = false;
  if (txtNoThank) txtNoThank->text = kContinueLabel;
  Extension::StartDelayAction(*this, kContinueDelay, true, [self = engine::Ref<PanelWin>(this)] {
    if (PanelWin* panel = self.get()) panel->ClickNoThank();
  });
}

void PanelWin::NoReward() {
  if (rewardPaid_ || movedOn_) return;
  if (NotiRW* notice = NotiRW::instance.get()) notice->ShowText(kNoRewardText);
}

void PanelWin::ClickNoThank() {
  // The press and the continuation after a reward may meet in one frame, before the panel is
  // gone: only the first moves on.
  if (movedOn_) return;
  movedOn_ = true;
  if (GamePlayManager* host = GamePlayManager::instance.get()) {
    // A panel opened without a win (for a picture, or by a test) still moves on, once.
    RunPhase& run = RunPhase::Current();
    if (!run.over()) run.End(RunPhase::Outcome::Win);
    host->SettleWin();
  }
  EventDispatcherExtension::PostEvent(*this, EventID::BackHome);
  ClosePanel();
}

void PanelWin::ClosePanel() {
  engine::Destroy(&gameObject());
}

void PanelWin::OnBack() {
  // Before the no-thanks button shows, the offer is all there is: back waits for it too.
  if (BtnNoThank && BtnNoThank->gameObject().activeInHierarchy()) ClickNoThank();
}

}  // namespace game
