// The hero's side of the first-play tutorial: prompts freeze the game, and only the prompted
// action turns control on for itself.

#include "game/hero/PlayerParrent.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameClock.h"
#include "game/shell/Extension.h"
#include "game/ui/NotiRW.h"

namespace game {
namespace {

constexpr float kPromptTimeScale = 1e-5f;
constexpr float kBossTapPromptDelay = 1.2f;

}  // namespace

void PlayerParrent::CueYourTurn() {
  // The road prompts all come before the first ride, so its landing is where the first play
  // hands the road over: say so once, or the next obstacle comes as a surprise.
  if (isDoneTutorial || isFightWithBoss || yourTurnCued_) return;
  yourTurnCued_ = true;
  if (NotiRW::instance) NotiRW::instance->ShowText(kYourTurnText);
}

void PlayerParrent::OpenPrompt(bool& flag, EventID eventId) {
  if (isDoneTutorial) return;
  GameClock::Hold(GameClock::kTutorialPrompt, kPromptTimeScale);
  flag = true;
  EventDispatcherExtension::PostEvent(*this, eventId, true);
}

void PlayerParrent::OpenForPrompt(bool flag) {
  if (!flag || isDoneTutorial) return;
  isCanControl = true;
  GameClock::Release(GameClock::kTutorialPrompt);
}

void PlayerParrent::AnswerSideTurn(bool& flag, EventID eventId) {
  if (!flag) return;
  if (isFightWithBoss && NotiRW::instance) {
    NotiRW::instance->ShowText(eventId == EventID::TutTouchLeft ? "PERFECT DODGE!" : "GREAT!");
  }
  flag = false;
  isCanControl = false;
  EventDispatcherExtension::PostEvent(*this, eventId, false);
  if (!isFightWithBoss) return;
  Extension::StartDelayAction(*this, kBossTapPromptDelay, false, [this] {
    tabBossStep += 1;
    RunTutorialTab();
  });
}

// In the boss fight a roll turns the arena and leaves the hero where it stands, so only the
// lane count can refuse it. A hero that came into the arena off-centre (its centring refused
// while a finger was still down) must still be able to answer the roll it is asked for.
void PlayerParrent::RunTutorialLeft() {
  if (isFightWithBoss && !isDoneTutorial && currentLocal < 0) currentLocal = 0;
  OpenPrompt(isTutLeft, EventID::TutTouchLeft);
}

void PlayerParrent::RunTutorialRight() {
  if (isFightWithBoss && !isDoneTutorial && currentLocal > 0) currentLocal = 0;
  OpenPrompt(isTutRight, EventID::TutTouchRight);
}

void PlayerParrent::RunTutorialTab() {
  OpenPrompt(isTutTab, EventID::TutTabToAttack);
}

void PlayerParrent::RunTutorialJump() {
  OpenPrompt(isTutJump, EventID::TutJump);
}

void PlayerParrent::RunTutorialSlide() {
  OpenPrompt(isTutSlide, EventID::TutSlide);
}

void PlayerParrent::RunTutorialJumpBack() {
  if (isDoneTutorial) return;
  tabBossStep += 1;
  OpenPrompt(isTutJumpBack, EventID::TutJumpBack);
}

}  // namespace game
