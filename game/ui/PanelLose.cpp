#include "game/ui/PanelLose.h"

#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/PanelBind.h"
#include "game/ui/ReplayDoor.h"

namespace game {

void PanelLose::Start() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayLose();
  BindClick(BtnUpgradeAtk, *this, &PanelLose::ClickUpgradeAtk);
  BindClick(BtnUpgradeHp, *this, &PanelLose::ClickUpgradeHp);
  BindClick(BtnReTry, *this, &PanelLose::ClickRetry);
  BindClick(BtnBack, *this, &PanelLose::ClickBack);
  BindClick(BtnReplay, *this, &PanelLose::ClickReplay);
  if (BtnReplay) BtnReplay->gameObject().SetActive(ReplayDoor::Available(world()));
}

void PanelLose::ClickReplay() {
  // A second press before the replay covers the panel opens nothing more.
  if (closed_ || !ReplayDoor::Available(world())) return;
  ReplayDoor::Open(world(), gameObject());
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
