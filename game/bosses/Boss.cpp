/*
 * Carries a boss from its stats to its death. Start finds the table row of the level being played
 * and copies the totals to the current values; after that AttackBoss events drive ChangeHp, which
 * takes defence off the damage, posts the health fraction and calls Die when health first falls
 * below zero. Die ends the run as a win and pays the gold. Two flags tie attacks to the turn back:
 * the turn waits for isEndAtk, and GolemBoss waits for isTurning to clear.
 */
#include "game/bosses/Boss.h"

#include <any>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/bosses/AttackSector.h"
#include "game/data/DataBoss.h"
#include "game/data/DataManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/GameClock.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeyBoolTrigger.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"
#include "game/ui/NotiRW.h"

namespace game {
namespace {

using Bus = EventDispatcherExtension;

// The damage notice: 10 shows as "-10", 12.5 as "-12.5".
std::string DamageText(float value) {
  // Seven digits where the stream's default is six: 1234.567 shows as "-1234.567", not "-1234.57".
  std::ostringstream out;
  out.precision(7);
  out << '-' << value;
  return out.str();
}

}  // namespace

void Boss::Start() {
  isEndAtk = true;
  Bus::RegisterListener(*this, EventID::AttackBoss,
                        EventCallback(*this, [self = engine::Ref<Boss>(this)](
                                                 engine::Behaviour*, const std::any& argument) {
                          // The pointer form of any_cast gives null on a type mismatch instead of
                          // throwing, so the payload must be exactly a float; an int or a double
                          // is ignored.
                          const float* dame = std::any_cast<float>(&argument);
                          if (Boss* boss = self.get(); boss != nullptr && dame != nullptr) {
                            boss->ChangeHp(*dame);
                          }
                        }));
  if (DataManager::instance) dataBoss = DataManager::instance->dataBoss;
  SetData();
  // Copied after SetData, which writes totals only. The row sets no defence, so totalDef keeps its
  // template value.
  currentAtk = totalAtk;
  currentHp = totalHp;
  currentDef = totalDef;
  if (materialBoss) materialBoss->DisableKeyword(engine::Material::kEmissionKeyword);
}

void Boss::OnDestroy() {
  if (EventDispatcher::IsNull()) return;
  Bus::_RemoveEvent(*this, EventID::BossHpPercent);
  Bus::_RemoveEvent(*this, EventID::Win);
}

void Boss::SetData() {
  const engine::SettingsStore& store = engine::SettingsStore::Current();
  int n = store.GetInt(GameStatus::isChooseLevel ? KeySave::LevelChoose : KeySave::CurrentLevel, 1);
  // A forced template (a test or debug run), or level 1 standing in for a level with no
  // template, is the level being played, as for the enemies.
  if (GamePlayManager::instance && GamePlayManager::instance->playedLevel != 0) {
    n = GamePlayManager::instance->playedLevel;
  } else if (GamePlayManager::instance && GamePlayManager::instance->loadLevel != 0) {
    n = GamePlayManager::instance->loadLevel;
  }
  // Stays unclamped, unlike row below: with 10 rows and level 12, level_ is 11 while row becomes 9
  // and the log names row 10.
  level_ = n - 1;
  if (!dataBoss || dataBoss->listdataBoss.empty()) {
    engine::Log::Error("Boss: the boss table is empty; the boss keeps its template stats");
    return;
  }
  const auto& rows = dataBoss->listdataBoss;
  int row = level_;
  if (row < 0 || row >= static_cast<int>(rows.size())) {
    row = row < 0 ? 0 : static_cast<int>(rows.size()) - 1;
    engine::Log::Error("Boss: the boss table has no row for level " + std::to_string(n) +
                       "; using row " + std::to_string(row + 1));
  }
  const BossProperties& data = rows[static_cast<size_t>(row)];
  totalAtk = data.Atk;
  totalHp = data.Hp;
  goldRW = data.RewardGold;
}

void Boss::StartAttack() {
  isEndAtk = false;
}

// An empty hook; GolemBoss overrides it to pick the clip and sound by type.
void Boss::Attack(int /*type*/) {}

void Boss::ShowBoss() {
  // Copied so the action can check the model when it fires, without going through the boss.
  engine::Ref<engine::Animator> model = animator;
  Extension::StartDelayAction(*this, kShowDelay, false, [model] {
    if (model) model->gameObject().SetActive(true);
  });
}

void Boss::TurnToPlayer() {
  StartRoutine("_TurnToPlayer", _TurnToPlayer());
}

// isTurning stays true from here until the tween completes, which holds back the next golem
// attack.
engine::Routine Boss::_TurnToPlayer() {
  isTurning = true;
  co_await engine::Wait::Until{[this] { return isEndAtk; }};
  // A delayed action, so a death that stops this routine leaves a pending turn-back to run.
  Extension::StartDelayAction(*this, kTurnDelay, false, [this] {
    // A rotation within rounding of zero counts as facing the hero.
    if (std::fabs(transform().rotation().y) > 1e-4f) {
      if (turnStt == 1) SetAnimatorTrigger(KeyBoolTrigger::bossTurnR);
      if (turnStt == -1) SetAnimatorTrigger(KeyBoolTrigger::bossTurnL);
    } else {
      turnStt = 0;
    }
    // Runs even when the boss already faces the hero, because its completion is what clears
    // isTurning.
    engine::Tween::Rotate(transform(), glm::vec3(0.0f), kTurnTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { isTurning = false; });
  });
}

// With defence 5, a hit of 30 costs 25: health 100 of 100 drops to 75, 0.75 is posted and the
// notice shows "-25".
void Boss::ChangeHp(float dame) {
  const float loss = dame - currentDef;
  currentHp -= loss;
  if (currentHp < 0.0f) {
    currentHp = 0.0f;
    // A strike already on its way when the boss died must not pay or win a second time.
    if (!isDie) Die();
  }
  // A zero total posts 0 instead of dividing by it.
  Bus::PostEvent(*this, EventID::BossHpPercent, totalHp > 0.0f ? currentHp / totalHp : 0.0f);
  if (NotiRW::instance) NotiRW::instance->ShowDame(DamageText(loss));
  ChangeColor();
}

void Boss::ChangeColor() {
  if (!materialBoss) return;
  materialBoss->EnableKeyword(engine::Material::kEmissionKeyword);
  // A copy for the action to own, so ending the flash needs nothing from the boss.
  engine::MaterialPtr material = materialBoss;
  Extension::StartDelayAction(*this, kFlashTime, false, [material] {
    material->DisableKeyword(engine::Material::kEmissionKeyword);
  });
}

void Boss::SlowMotionOnDie() {
  GameClock::Hold(GameClock::kBossDeath, kDieTimeScale, kDieSlowTime);
}

void Boss::Die() {
  SlowMotionOnDie();
  isEndAtk = true;
  isDie = true;
  // isEndAtk, just set, would release a routine still waiting on it and begin a turn back after
  // death, so the routine is stopped.
  StopRoutine("_TurnToPlayer");
  if (AttackSector* sector = attackSector.get()) sector->StopAttack();
  if (particleBossDie) particleBossDie->Play();
  SetAnimatorBool(KeyBoolTrigger::bossDie, true);
  engine::Ref<engine::Animator> model = animator;
  Extension::StartDelayAction(*this, kHideOnDie, false, [model] {
    if (model) model->gameObject().SetActive(false);
  });
  RunPhase::Current().End(RunPhase::Outcome::Win);
  // Paid before the win, so whoever hears the win finds the reward in the balance; the counter
  // hears of it after the win.
  GoldManager::EarnGold(static_cast<int>(goldRW), *this, false);
  Bus::PostEvent(*this, EventID::Win);
  Bus::PostEvent(*this, EventID::UpdateCoin);
}

void Boss::SetAnimatorTrigger(const std::string& name) {
  if (animator) animator->SetTrigger(name);
}

void Boss::SetAnimatorBool(const std::string& name, bool value) {
  if (animator) animator->SetBool(name, value);
}

}  // namespace game
