/*
 * Stops scaled time while the panel is up and routes its exits through Continue, which restores
 * the scale and destroys the panel. Retry and BackHome post their event first and then call
 * Continue.
 */
#include "game/ui/PanelPause.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/PanelBind.h"

namespace game {

void PanelPause::Start() {
  engine::Time::timeScale = 0.0f;
  BindClick(btnHome, *this, &PanelPause::BackHome);
  BindClick(btnRetry, *this, &PanelPause::Retry);
  BindClick(btnContinue, *this, &PanelPause::Continue);
  BindClick(btnExit, *this, &PanelPause::Continue);
  SubscribeSliders();
  SetValueSlider();
}

void PanelPause::Continue() {
  engine::Time::timeScale = 1.0f;
  if (closed_) return;
  closed_ = true;
  engine::Destroy(&gameObject());
}

void PanelPause::Retry() {
  // Two taps in one frame would restart twice.
  if (closed_) return;
  EventDispatcherExtension::PostEvent(*this, EventID::RePlay);
  // Continue sets closed_ itself; setting it here beforehand would make Continue return without
  // destroying the panel.
  Continue();
}

void PanelPause::BackHome() {
  if (closed_) return;
  EventDispatcherExtension::PostEvent(*this, EventID::BackHome);
  Continue();
}

}  // namespace game
