/*
 * Presses the buttons of the win, lose, replay and video screens for the bot. On each look Act
 * asks four handlers in turn until one reports that its screen is up, which also tells the caller
 * to hold the run. The handlers share nextTap_, the earliest time for the next press, so a tap on
 * one screen also delays the next one. Buttons are not called directly: they are tapped at their
 * centre through the caller's callback, the way a finger would.
 */
#include "game/runner/BotPanels.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/services/AdsManager.h"
#include "game/services/DesktopAdvertService.h"
#include "game/shell/KeySave.h"
#include "game/ui/BtnUpgrade.h"
#include "game/ui/PanelLose.h"
#include "game/replay/PanelReplay.h"
#include "game/ui/PanelWin.h"

namespace game {
namespace {

constexpr double kLook = 0.8;      // a player's pause before pressing on
constexpr double kShopping = 0.5;  // between two purchases
constexpr int kVideoTries = 3;     // per win panel

// The midpoint is taken in layout space and converted afterwards, since Tap expects window
// coordinates.
glm::vec2 Centre(const engine::SceneObject& object) {
  const engine::RectState state = engine::LayoutOf(object);
  return state.ToWindow((state.min + state.max) * 0.5f);
}

bool Pressable(const engine::Button* button) {
  return button != nullptr && button->interactable && button->enabled() &&
         button->gameObject().activeInHierarchy();
}

bool Press(const engine::Button* button, const BotPanels::Tap& tap) {
  if (!Pressable(button)) return false;
  tap(Centre(button->gameObject()));
  return true;
}

DesktopAdvertService* DesktopAds() {
  AdsManager* ads = AdsManager::instance.get();
  return ads != nullptr ? dynamic_cast<DesktopAdvertService*>(ads->service.get()) : nullptr;
}

// Asks whichever service is set, while DesktopAds gives null unless it is the desktop one.
bool VideoReady() {
  AdsManager* ads = AdsManager::instance.get();
  return ads != nullptr && ads->service && ads->service->IsRewardedVideoAvailable();
}

}  // namespace

// The order counts, as || stops at the first true: a showing video is dealt with before the win
// panel, and a replay before the lose panel.
bool BotPanels::Act(double now, const Tap& tap) {
  return OnVideo(now, tap) || OnReplay(now, tap) || OnWinPanel(now, tap) || OnLosePanel(now, tap);
}

bool BotPanels::OnVideo(double now, const Tap& tap) {
  DesktopAdvertService* ads = DesktopAds();
  if (ads == nullptr || !ads->isShowing()) return false;
  // Sit through the countdown: closing early would forfeit the reward.
  if (ads->secondsLeft() > 0.0f || now < nextTap_) return true;
  const engine::SceneObject* close = world_.Find(DesktopAdvertService::kCloseName);
  if (close != nullptr && Press(close->GetBehaviour<engine::Button>(), tap)) {
    ++videos_;
    nextTap_ = now + kLook;
  }
  return true;
}

bool BotPanels::OnWinPanel(double now, const Tap& tap) {
  PanelWin* win = world_.FindObjectOfType<PanelWin>();
  if (win == nullptr) return false;
  if (now < nextTap_ || win->rewardPaid()) return true;  // a paid reward moves on by itself
  if (win != lastWin_.get()) {
    lastWin_ = win;
    videoTries_ = 0;
  }
  // Press comes last because it taps: a try is counted only when a tap went out. After the third
  // try on a panel the bot takes BtnNoThank instead.
  if (takesVideos && videoTries_ < kVideoTries && VideoReady() && Press(win->BtnGetX2.get(), tap)) {
    ++videoTries_;
    nextTap_ = now + kLook;
    return true;
  }
  if (Press(win->BtnNoThank.get(), tap)) nextTap_ = now + kLook;
  return true;
}

bool BotPanels::OnLosePanel(double now, const Tap& tap) {
  PanelLose* lose = world_.FindObjectOfType<PanelLose>();
  if (lose == nullptr) return false;
  // Comparing panel objects makes the bot ask for a replay once per lose panel. After that it
  // drops through to shopping and the retry.
  if (watchReplays && replayedPanel_.get() != &lose->gameObject() && lose->BtnReplay &&
      lose->BtnReplay->gameObject().activeInHierarchy()) {
    // The button sits on the card, which pops in: it is pressed once the card is up.
    if (replaySeen_.get() != &lose->gameObject()) {
      replaySeen_.Reset(&lose->gameObject());
      nextTap_ = std::max(nextTap_, now + kLook);
    }
    if (now < nextTap_) return true;
    if (Press(lose->BtnReplay.get(), tap)) {
      replayedPanel_.Reset(&lose->gameObject());
      nextTap_ = now + kLook;
      return true;
    }
  }
  if (now < nextTap_) return true;
  // One purchase a call, so the retry is reached only when SpendGold finds nothing to buy.
  if (SpendGold(tap)) {
    nextTap_ = now + kShopping;
  } else if (Press(lose->BtnReTry.get(), tap)) {
    nextTap_ = now + kLook;
  }
  return true;
}

bool BotPanels::OnReplay(double now, const Tap& tap) {
  PanelReplay* replay = world_.FindObjectOfType<PanelReplay>();
  if (replay == nullptr) return false;
  if (watching_.get() != &replay->gameObject()) {
    watching_.Reset(&replay->gameObject());
    // Negative means playback has not been seen yet: the glance is timed from the first look that
    // finds the stage Playing, not from the panel's appearance.
    replayShownAt_ = -1.0;
    ++replays_;
  }
  if (replay->stage() != PanelReplay::Stage::Playing) return true;
  if (replayShownAt_ < 0.0) replayShownAt_ = now;
  // Every other replay runs to its end; the others are skipped after a glance.
  if (replays_ % 2 == 0 && now - replayShownAt_ >= kReplayGlance && now >= nextTap_ &&
      Press(replay->BtnSkip.get(), tap)) {
    nextTap_ = now + kLook;
  }
  return true;
}

// Taps at most one upgrade, the cheapest that is pressable, has a price for its next level and
// fits the saved gold. With 100 gold and prices 120, 80 and 60 it taps the one at 60; on a tie the
// first found stays.
bool BotPanels::SpendGold(const Tap& tap) {
  const int gold = engine::SettingsStore::Current().GetInt(KeySave::Gold, 0);
  BtnUpgrade* best = nullptr;
  float bestPrice = std::numeric_limits<float>::max();
  for (BtnUpgrade* button : world_.FindObjectsOfType<BtnUpgrade>()) {
    float price = 0.0f;
    if (!Pressable(button->thisBtn.get()) || !button->Price(button->level + 1, price)) continue;
    if (price <= static_cast<float>(gold) && price < bestPrice) {
      best = button;
      bestPrice = price;
    }
  }
  if (best == nullptr || !Press(best->thisBtn.get(), tap)) return false;
  ++upgrades_;
  return true;
}

}  // namespace game
