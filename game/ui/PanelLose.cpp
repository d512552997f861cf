/*
 * Tells the player why the run ended and leads on from there. Start reads the cause of death and
 * the boss's remaining health from the world, AdviceFor turns them into two texts and at most one
 * upgrade to highlight, and the panel shows them. Retry and back each post one event and destroy
 * the panel, sharing closed_ so that only the first of them acts; replay checks that flag but does
 * not set it.
 */
#include "game/ui/PanelLose.h"

#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/bosses/Boss.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/PanelBind.h"
#include "game/ui/ReplayDoor.h"

namespace game {

PanelLose::Advice PanelLose::AdviceFor(DeathCause cause, float bossHealthLeft) {
  switch (cause) {
    case DeathCause::Obstacle:
      // Health plays no part: an obstacle ends the run however strong the hero is.
      return {"Hit an obstacle", "Jump barriers, slide under bars,\ngo round crates.", {}};
    case DeathCause::Deadly:
      return {"Touched a trap", "Traps end a run at any health:\nwatch the road ahead.", {}};
    case DeathCause::Enemies:
      return {"Out of health", "Tap to strike enemies first;\nmore HP takes more hits.",
              UpgradeType::Hp};
    case DeathCause::Boss:
      // At 50 of 200 health the share is 0.25, under 0.3, and attack is advised; at 100 of 200 it
      // is 0.5 and the advice is health.
      if (bossHealthLeft <= kBossNearlyDown) {
        return {"Beaten by the boss", "It was nearly down: more ATK\nends the fight sooner.",
                UpgradeType::Atk};
      }
      return {"Beaten by the boss", "Roll out of wedges, swipe down\nout of rings; more HP helps.",
              UpgradeType::Hp};
    case DeathCause::None:
      break;
  }
  return {"Try again!", "Upgrade your hero\nand try again!", {}};
}

void PanelLose::Start() {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayLose();
  BindClick(BtnUpgradeAtk, *this, &PanelLose::ClickUpgradeAtk);
  BindClick(BtnUpgradeHp, *this, &PanelLose::ClickUpgradeHp);
  BindClick(BtnReTry, *this, &PanelLose::ClickRetry);
  BindClick(BtnBack, *this, &PanelLose::ClickBack);
  BindClick(BtnReplay, *this, &PanelLose::ClickReplay);
  if (BtnReplay) BtnReplay->gameObject().SetActive(ReplayDoor::Available(world()));

  const PlayerParrent* hero = world().FindObjectOfType<PlayerParrent>();
  const Boss* boss = world().FindObjectOfType<Boss>();
  // Without a boss, or with a zero maximum that could not be divided by, the share is 1, as for a
  // full bar.
  const float bossLeft =
      boss != nullptr && boss->totalHp > 0.0f ? boss->currentHp / boss->totalHp : 1.0f;
  const Advice advice = AdviceFor(hero != nullptr ? hero->deathCause : DeathCause::None, bossLeft);
  if (txtCause) txtCause->text = advice.cause;
  if (txtAdvice) txtAdvice->text = advice.advice;
  // An empty helps equals neither type, so both glows go off.
  if (helpsAtk) helpsAtk->SetActive(advice.helps == UpgradeType::Atk);
  if (helpsHp) helpsHp->SetActive(advice.helps == UpgradeType::Hp);
}

void PanelLose::ClickReplay() {
  // A second press before the replay covers the panel opens nothing more.
  if (closed_ || !ReplayDoor::Available(world())) return;
  ReplayDoor::Open(world(), gameObject());
}

void PanelLose::ClickRetry() {
  if (closed_) return;
  // Set before the event, so a handler or a second press that comes back here finds the panel
  // closed.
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
