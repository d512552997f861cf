#include "game/ui/PanelSetting.h"

#include "engine/core/World.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/PanelBind.h"

namespace game {

void PanelSetting::Start() {
  BindClick(btnRate, *this, &PanelSetting::RateClick);
  BindClick(btnMoreGame, *this, &PanelSetting::ClickMoreGame);
  BindClick(btnExit, *this, &PanelSetting::Exit);
  SubscribeSliders();
  SetValueSlider();
}

void PanelSetting::RateClick() {
  EventDispatcherExtension::PostEvent(*this, EventID::ShowRate);
}

void PanelSetting::Exit() {
  engine::Destroy(&gameObject());
}

}  // namespace game
