#include "game/ui/PanelPause.h"

#include "engine/core/World.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameClock.h"
#include "game/shell/RunPhase.h"
#include "game/ui/PanelBind.h"
#include "game/ui/UIGamePlay.h"

namespace game {

void PanelPause::Take() {
  GameClock::Hold(GameClock::kPause, 0.0f);
  RunPhase::Current().Pause();
}

void PanelPause::Give() {
  GameClock::Release(GameClock::kPause);
  RunPhase::Current().Resume();
}

void PanelPause::Awake() {
  // At once, so a second press in the same frame finds the game paused already.
  Take();
  took_ = true;
}

void PanelPause::Start() {
  BindClick(btnHome, *this, &PanelPause::BackHome);
  BindClick(btnRetry, *this, &PanelPause::Retry);
  BindClick(btnContinue, *this, &PanelPause::Continue);
  BindClick(btnExit, *this, &PanelPause::Continue);
  SubscribeSliders();
  SetValueSlider();
}

void PanelPause::OnDestroy() {
  if (took_ && !closed_) Give();
}

void PanelPause::Close(bool countDown) {
  closed_ = true;
  UIGamePlay* hud = countDown ? world().FindObjectOfType<UIGamePlay>() : nullptr;
  if (hud != nullptr) {
    hud->ResumeAfterPause();  // the countdown gives the pause back at its end
  } else {
    Give();
  }
  engine::Destroy(&gameObject());
}

void PanelPause::Continue() {
  if (closed_) return;
  Close(true);
}

void PanelPause::Retry() {
  // Two taps in one frame would restart twice.
  if (closed_) return;
  closed_ = true;
  EventDispatcherExtension::PostEvent(*this, EventID::RePlay);
  Close(false);
}

void PanelPause::BackHome() {
  if (closed_) return;
  closed_ = true;
  EventDispatcherExtension::PostEvent(*this, EventID::BackHome);
  Close(false);
}

}  // namespace game
