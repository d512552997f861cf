#include "game/bosses/GolemBoss.h"

#include "engine/core/Random.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/SoundManager.h"
#include "game/bosses/AttackSector.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/Extension.h"
#include "game/shell/KeyBoolTrigger.h"
#include "game/shell/KeySave.h"

namespace game {

// v chooses between wedge and ring, and b chooses the size: 1 is large, anything else small.
GolemBoss::Form GolemBoss::Draw(float v, int b) {
  if (v > kWedgeAbove) return b == 1 ? kLargeWedge : kSmallWedge;
  return b == 1 ? kLargeRing : kSmallRing;
}

void GolemBoss::StartAttack() {
  ++turn_;
  StartRoutine("_StartAttack", _StartAttack());
}

void GolemBoss::Launch(const Form& form) {
  // The clip is chosen so its blow lands when the telegraph strikes: a rebuilt telegraph and a
  // long fill both strike later.
  SetAnimatorBool(KeyBoolTrigger::bossAtkLate, attackSector && !attackSector->Reuses(form.angle));
  SetAnimatorBool(KeyBoolTrigger::bossAtkWide, form.fillTime > kLongFill);
  if (attackSector) attackSector->OnAttack(form.angle, form.fillTime, form.size);
  Attack(form.type);
}

engine::Routine GolemBoss::_StartAttack() {
  // Waits only for a turn-back under way, so an attack due now starts this very frame.
  if (isTurning) co_await engine::Wait::Until{[this] { return !isTurning; }};
  if ((playerParrent && playerParrent->isDie) || isDie) co_return;
  isEndAtk = false;
  if (engine::SettingsStore::Current().GetInt(KeySave::IsDoneTutorial, 0) <= 0) {
    // The first play's opening: each attack comes just before the prompt that answers it.
    void (PlayerParrent::*prompt)() = nullptr;
    if (turn_ == 1 || turn_ == 2) {
      Launch(kSmallWedge);
      prompt = turn_ == 1 ? &PlayerParrent::RunTutorialLeft : &PlayerParrent::RunTutorialRight;
    } else if (turn_ == 3) {
      Launch(kSmallRing);
      prompt = &PlayerParrent::RunTutorialJumpBack;
    }
    if (prompt != nullptr) {
      engine::Ref<PlayerParrent> hero = playerParrent;
      engine::Ref<GolemBoss> self(this);
      Extension::StartDelayAction(*this, kTutorialStepDelay, false, [hero, self, prompt] {
        // No prompt of a fight already won: it would freeze the game with nothing to answer.
        if (!self || self->isDie) return;
        if (PlayerParrent* p = hero.get()) (p->*prompt)();
      });
    }
    co_return;
  }
  const float v = engine::Random::Value();
  const int b = engine::Random::Range(0, 2);
  Launch(Draw(v, b));
}

// Type 1 plays the first attack clip and sound; any other value plays the second.
void GolemBoss::Attack(int type) {
  SoundManager* sound = SoundManager::instance.get();
  if (type == 1) {
    SetAnimatorTrigger(KeyBoolTrigger::bossAtk1);
    if (sound) sound->PlayBossGolemAtk1();
  } else {
    SetAnimatorTrigger(KeyBoolTrigger::bossAtk2);
    if (sound) sound->PlayBossGolemAtk2();
  }
}

void GolemBoss::Die() {
  Boss::Die();
  if (SoundManager::instance) {
    SoundManager::instance->PlayBossGolemDie();
    // The delayed sound looks the manager up again, as it may be gone by then.
    Extension::StartDelayAction(*this, kEndDieSoundDelay, false, [] {
      if (SoundManager::instance) SoundManager::instance->PlayBossGolemEndDie();
    });
  }
}

}  // namespace game
