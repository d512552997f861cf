// The fighting half of the hero root: stats, strikes and the combo, the boss-fight moves, hits,
// the health bar, death and the win.

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/anim/AimConstraint.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/data/DataHero.h"
#include "game/enemies/Enemy.h"
#include "game/hero/Player.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/Comfort.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/GameClock.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeyBoolTrigger.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"
#include "game/ui/NotiRW.h"

namespace game {
namespace {

constexpr float kSlowDown = 0.4f;  // run speed kept for a moment after a strike or a hit
constexpr float kStrikeRecovery = 0.45f;
constexpr float kHitRecovery = 0.4f;
constexpr float kDashStop = 2.0f;  // a dash ends this far before the enemy
constexpr float kDashTime = 0.15f;
constexpr float kBossStep = 2.5f;  // dash-in and jump-back distance in the boss fight
constexpr float kComboTimeout = 3.0f;
constexpr float kHpBarShowTime = 2.0f;

// 87.5 shows as "87.5", 100 as "100".
std::string FormatHp(float hp) {
  std::ostringstream out;
  out.precision(7);
  out << hp;
  return out.str();
}

int UpgradeLevel(const std::string& key) {
  return engine::SettingsStore::Current().GetInt(key, 1);
}

}  // namespace

void PlayerParrent::SetDataHero(bool isUpdate) {
  if (!dataHero || dataHero->listdataHero.empty()) return;
  const auto& rows = dataHero->listdataHero;
  // A level outside the table reads its nearest row rather than failing.
  auto row = [&rows](int level) -> const HeroProperties& {
    const int last = static_cast<int>(rows.size()) - 1;
    const int index = level - 1 < 0 ? 0 : (level - 1 > last ? last : level - 1);
    return rows[static_cast<size_t>(index)];
  };
  totalAtk = row(UpgradeLevel(KeySave::LevelUpgradeAtk)).Atk;
  totalHp = row(UpgradeLevel(KeySave::LevelUpgradeHp)).Hp;
  totalDef = row(UpgradeLevel(KeySave::LevelUpgradeDef)).Def;
  currentAtk = totalAtk;
  currentHp = totalHp;
  currentDef = totalDef;
  if (isUpdate) Play(particleUpgradeEff);
}

void PlayerParrent::Attack() {
  OpenForPrompt(isTutTab);
  if (isDie || !isCanControl || !isEndAnim) {
    ContinueAttack();
    return;
  }
  if (isFightWithBoss) {
    ForwardAttack();
  } else {
    cursidewaysSpeed *= kSlowDown;
    if (Enemy* front = FrontEnemy()) {
      SetPosBeforeAttack(front);
    } else {
      NextCombo();
      if (Sound()) Sound()->PlayPlayerSwish();
    }
    if (player) player->Fight(atkCombo);
    ResetAtkCombo();
    Extension::StartDelayAction(*this, kStrikeRecovery, false,
                                [this] { cursidewaysSpeed = sidewaysSpeed; });
  }
  if (isTutTab) {
    isTutTab = false;
    Extension::StartDelayAction(*this, 0.2f, false, [this] { isCanControl = false; });
    EventDispatcherExtension::PostEvent(*this, EventID::TutTabToAttack, false);
  }
}

void PlayerParrent::ContinueAttack() {
  // A strike whose animation never reported its end must not block taps for good.
  Extension::StartDelayAction(*this, 0.8f, false, [this] {
    if (!isEndAnim) isEndAnim = true;
  });
}

void PlayerParrent::ResetAtkCombo() {
  const float t = static_cast<float>(engine::Time::time);
  if (timeResetCombo > 0.0f && t - timeResetCombo > kComboTimeout) atkCombo = 0;
  timeResetCombo = t;
}

void PlayerParrent::NextCombo() {
  atkCombo = atkCombo >= 3 ? 1 : atkCombo + 1;
}

void PlayerParrent::SetPosBeforeAttack(Enemy* enemy) {
  if (enemy == nullptr) {
    DameEnemy(enemy);
    return;
  }
  const glm::vec3 hero = transform().position();
  const float enemyZ = enemy->transform().position().z;
  if (enemyZ - hero.z <= kDashStop) {
    DameEnemy(enemy);
    return;
  }
  SetTrail(true);
  engine::Ref<Enemy> target(enemy);
  engine::Tween::LocalMove(transform(), glm::vec3(hero.x, hero.y, enemyZ - kDashStop), kDashTime)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, target] {
        // Knocked away or killed during the dash: the strike meets nothing and pays nothing.
        Enemy* enemy = target.get();
        if (enemy == nullptr || enemy->isDie || !IsListed(enemy)) {
          SetTrail(false);
          return;
        }
        DameEnemy(enemy);
      });
}

void PlayerParrent::PlayComboEffect() {
  if (atkCombo == 0) atkCombo = 1;
  const engine::Ref<engine::ParticleSystem>* effects[] = {&particleAttack, &particleAttack1,
                                                          &particleAttack2};
  const int step = atkCombo < 1 ? 1 : (atkCombo > 3 ? 3 : atkCombo);
  Play(*effects[step - 1]);
  if (Sound()) {
    Sound()->PlaySword(step - 1);
    Sound()->PlayWhoosh();
  }
}

void PlayerParrent::DameEnemy(Enemy* enemy) {
  // The dash's target if it is still in front, else whoever is first there now; an enemy that
  // died meanwhile is not struck, nor paid for, again.
  Enemy* struck = FrontEnemy();
  if (enemy != nullptr && !enemy->isDie && IsListed(enemy)) struck = enemy;
  if (struck != nullptr) {
    PlayComboEffect();
    SlowMotionOnAttack();
    Play(particleAtkEff);
    struck->Die(false);
    struck->KeepClearOf(engine::Ref<PlayerParrent>(this));
    RemoveFromListEnemy(struck);
    NextCombo();
    const int n = static_cast<int>(struck->goldRW);
    GoldManager::EarnGold(n, *this);
    Enemy::Notify(*struck, "gold", n);
    Extension::StartDelayAction(*this, 0.3f, false, [this] {
      Play(particleGoldEff);
      if (Sound()) Sound()->PlayCoin();
    });
  }
  // Also when the target was gone by the end of the dash: the trail must not stay on.
  SetTrail(false);
}

void PlayerParrent::SlowMotionOnAttack() {
  GameClock::Hold(GameClock::kStrike, 0.7f, 0.3f);
}

void PlayerParrent::SetPosOnFightBoss() {
  SetAnimatorBool(KeyBoolTrigger::playing, false);
  const glm::vec3 p = transform().localPosition();
  // A lane change toward the centre (the fight flag is set only after this), without the
  // running change's step forward: a hero that came in off-centre fights from the same distance
  // as one that came in the middle, so two jumps back clear a large ring for both.
  centring_ = true;
  if (p.x > 0.2f) {
    TurnLeft();
  } else if (p.x < -0.2f) {
    TurnRight();
  }
  centring_ = false;
  posOnFightBoss = glm::vec3(0.0f, p.y, p.z);
}

void PlayerParrent::ForwardAttack() {
  if (isDie || !isCanControl || isTurned) return;
  const glm::vec3 p = transform().localPosition();
  if (p.z <= posOnFightBoss.z) {
    SetTrail(true);
    engine::Tween::LocalMove(transform(), glm::vec3(p.x, p.y, posOnFightBoss.z + kBossStep), 0.1f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { AttackBoss(); });
  } else {
    AttackBoss();
  }
  isTurned = true;
}

void PlayerParrent::AttackBoss() {
  if (isDie || !isCanControl) return;
  PlayComboEffect();
  if (player) player->Fight(atkCombo);
  Play(particleAtkEff);
  EventDispatcherExtension::PostEvent(*this, EventID::AttackBoss, currentAtk);
  NextCombo();
  ResetAtkCombo();
  SetTrail(false);
  if (NotiRW::instance && (tabBossStep == 1 || tabBossStep == 2)) {
    NotiRW::instance->ShowText("NICE!");
  }
  if (tabBossStep == 2)
    Extension::StartDelayAction(*this, 0.7f, false, [this] { RunTutorialJumpBack(); });
}

void PlayerParrent::JumpBack() {
  OpenForPrompt(isTutJumpBack);
  if (isDie || !isCanControl || isTurned) return;
  const glm::vec3 p = transform().localPosition();
  if (std::trunc(p.z) < std::trunc(posOnFightBoss.z)) return;  // already back
  if (player) player->Roll(1);
  isTurned = true;
  engine::Tween::LocalMove(transform(), glm::vec3(p.x, p.y, p.z - kBossStep), 0.3f)
      .SetEase(engine::Ease::Linear);
  if (Sound()) Sound()->PlayPlayerJump();
  if (!isTutJumpBack) return;
  isTutJumpBack = false;
  EventDispatcherExtension::PostEvent(*this, EventID::TutJumpBack, false);
  if (NotiRW::instance) {
    if (tabBossStep == 3) NotiRW::instance->ShowText("GOOD JOB!");
    if (tabBossStep == 4) NotiRW::instance->ShowText("COOL!\nKEEP IT UP!");
  }
  if (tabBossStep == 4) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    store.SetInt(KeySave::IsDoneTutorial, 1);
    store.Flush();
    isDoneTutorial = true;
  } else if (tabBossStep == 3) {
    isCanControl = false;
  }
}

void PlayerParrent::Hit(float dame) {
  if (isDie) return;
  if (isFightWithBoss) {
    NoteHurtBy("boss", nullptr);
    StopControlWhenHit();
    if (player) player->Hit(true);
    ChangeHp(dame, true);
  } else {
    cursidewaysSpeed *= kSlowDown;
    if (player) player->Hit(false);
    if (Enemy* front = FrontEnemy()) {
      front->Die(true);
      RemoveFromListEnemy(front);
    }
    Extension::StartDelayAction(*this, kHitRecovery, false,
                                [this] { cursidewaysSpeed = sidewaysSpeed; });
    ChangeHp(dame, false);
  }
  Play(particleHitEff);
  if (Sound()) Sound()->PlayPlayerHit();
  Comfort::Vibrate();
  EventDispatcherExtension::PostEvent(*this, EventID::OnHeroHit);
}

void PlayerParrent::StopControlWhenHit() {
  isCanControl = false;
  Extension::StartDelayAction(*this, 0.7f, false, [this] { isCanControl = true; });
}

void PlayerParrent::ChangeHp(float dame, bool isDef) {
  currentHp -= isDef ? dame - currentDef : dame;
  if (currentHp < 0.0f) {
    currentHp = 0.0f;
    deathCause = isFightWithBoss ? DeathCause::Boss : DeathCause::Enemies;
    Die(engine::Random::Value() < 0.5f ? 1 : 2);
  }
  EventDispatcherExtension::PostEvent(*this, EventID::HeroHpPercent,
                                      std::array<float, 2>{currentHp, totalHp});
  const std::string text = FormatHp(currentHp);
  if (txtHp1) txtHp1->text = text;
  if (txtHp) txtHp->text = text;
  if (spriteRendererHpBar && totalHp > 0.0f) {
    spriteRendererHpBar->size = glm::vec2(currentHp / totalHp * hpsize.x, hpsize.y);
  }
  if (!HpBar) return;
  HpBar->gameObject().SetActive(true);
  // Each change starts its own timer; the first to fire hides the bar.
  engine::Ref<engine::AimConstraint> bar = HpBar;
  Extension::StartDelayAction(*this, kHpBarShowTime, false, [bar] {
    if (bar && bar->gameObject().activeSelf()) bar->gameObject().SetActive(false);
  });
}

void PlayerParrent::NoteHurtBy(std::string_view cause, engine::SceneObject* by) {
  hurtCause_ = cause;
  hurtBy_.Reset(by);
}

void PlayerParrent::Die(int type) {
  isDie = true;
  if (deathObserver_.get()) deathObserver_.get()(*this, hurtCause_, hurtBy_.get());
  isStopRunning = true;
  if (player) player->Die(true, type);
  // The hit should land: the hero thrown back off what it ran into, the world held for a beat.
  holdsLane_ = false;
  tweenTepm = engine::Tween::LocalMove(transform(),
                                       transform().localPosition() + glm::vec3(0.0f, 0.0f, -kKnockBack),
                                       kKnockBackSeconds)
                  .SetEase(engine::Ease::OutQuad);
  GameClock::Hold(GameClock::kDeathHitStop, kHitStopScale, kHitStopSeconds);
  RunPhase::Current().End(RunPhase::Outcome::Lose);
  EventDispatcherExtension::PostEvent(*this, EventID::Lose);
  if (Sound()) Sound()->PlayPlayerDie();
}

void PlayerParrent::Win() {
  isStopRunning = true;
  isCanControl = false;
  Extension::StartDelayAction(*this, 0.25f, false, [this] {
    if (player) player->Dance();
  });
}

}  // namespace game
