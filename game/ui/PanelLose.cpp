#include "game/ui/PanelLose.h"

#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/PanelBind.h"

namespace game {

void PanelLose::Start() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayLose();
  BindClick(BtnUpgradeAtk, *this, &PanelLose::ClickUpgradeAtk);
  BindClick(BtnUpgradeHp, *this, &PanelLose::ClickUpgradeHp);
  BindClick(BtnReTry, *this, &PanelLose::ClickRetry);
  BindClick(BtnBack, *this, &PanelLose::ClickBack);
}

void PanelLose::ClickRetry() {
  if (closed_) return;
  closed_ = true;
  EventDispatcherExtension::PostEvent(*this, EventID::RePlay);
  ClosePanel();
}

void PanelLose::ClickBack() {
  if (closed_) return;
  closed_ = true;
  EventDispatcherExtension::PostEvent(*this, EventID::BackHome);
  ClosePanel();
}

void PanelLose::ClosePanel() {
  engine::Destroy(&gameObject());
}

}  // namespace game
