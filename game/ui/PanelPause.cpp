#include "game/ui/PanelPause.h"

#include "engine/core/World.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameClock.h"
#include "game/shell/RunPhase.h"
#include "game/ui/PanelBind.h"

namespace game {

void PanelPause::Take() {
  GameClock::Hold(GameClock::kPause, 0.0f);
  RunPhase::Current().Pause();
}

void PanelPause::Give() {
  GameClock::Release(GameClock::kPause);
  RunPhase::Current().Resume();
}

void PanelPause::Start() {
  Take();
  started_ = true;
  BindClick(btnHome, *this, &PanelPause::BackHome);
  BindClick(btnRetry, *this, &PanelPause::Retry);
  BindClick(btnContinue, *this, &PanelPause::Continue);
  BindClick(btnExit, *this, &PanelPause::Continue);
  SubscribeSliders();
  SetValueSlider();
}

void PanelPause::OnDestroy() {
  if (started_ && !closed_) Give();
}

void PanelPause::Continue() {
  if (closed_) return;
  closed_ = true;
  Give();
  engine::Destroy(&gameObject());
}

void PanelPause::Retry() {
  // Two taps in one frame would restart twice.
  if (closed_) return;
  EventDispatcherExtension::PostEvent(*this, EventID::RePlay);
  Continue();
}

void PanelPause::BackHome() {
  if (closed_) return;
  EventDispatcherExtension::PostEvent(*this, EventID::BackHome);
  Continue();
}

}  // namespace game
