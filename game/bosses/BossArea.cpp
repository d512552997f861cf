/*
 * Answers the hero's rolls by turning the arena, and opens the wall when the fight begins. Each
 * roll event changes two running angles, one for the telegraph and boss and a smaller opposite one
 * for the surroundings, and tweens move the objects to those totals. The side is also noted in the
 * boss's turnStt, which later picks its turn-back animation.
 */
#include "game/bosses/BossArea.h"

#include <any>

#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/bosses/Boss.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"

namespace game {
namespace {

// A local position to end at, not an offset from where the wall stands.
const glm::vec3 kWallOpen(0.0f, 5.0f, 0.021f);

}  // namespace

void BossArea::Start() {
  // A roll to the left turns the arena the other way, which carries a wedge off the hero.
  auto listen = [this](EventID id, void (BossArea::*turn)()) {
    EventDispatcherExtension::RegisterListener(
        *this, id,
        EventCallback(
            *this, [self = engine::Ref<BossArea>(this), turn](engine::Behaviour*, const std::any&) {
              if (BossArea* area = self.get()) (area->*turn)();
            }));
  };
  listen(EventID::TurnLeftBoss, &BossArea::TurnRight);
  listen(EventID::TurnRightBoss, &BossArea::TurnLeft);
  angleEnvi_ = 0.0f;
  curAngle_ = 0.0f;
  if (GamePlayManager::instance) environment_ = GamePlayManager::instance->environment;
}

void BossArea::OnDestroy() {
  // The land's turn belongs to this fight: the next level starts with it straight.
  if (environment_) {
    // The tween is stopped first, since one still running would turn the land again after the
    // reset.
    engine::Tween::Kill(environment_->transform());
    environment_->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

// Angles add up without wrapping: three calls from zero give 135 for the Sector and -9 for the
// surroundings.
void BossArea::TurnLeft() {
  curAngle_ += kTurnStep;
  if (Sector) TurnAngle(*Sector, curAngle_);
  angleEnvi_ -= kEnvironmentStep;
  if (boss) boss->turnStt = -1;
  TurnEnvironment();
}

void BossArea::TurnRight() {
  curAngle_ -= kTurnStep;
  if (Sector) TurnAngle(*Sector, curAngle_);
  angleEnvi_ += kEnvironmentStep;
  if (boss) boss->turnStt = 1;
  TurnEnvironment();
}

void BossArea::TurnAngle(engine::SceneObject& g, float angle) {
  engine::Tween::LocalRotate(g.transform(), {0.0f, angle, 0.0f}, kTurnTime)
      .SetEase(engine::Ease::Linear);
}

void BossArea::TurnEnvironment() {
  if (!environment_) return;
  engine::Tween::LocalRotate(environment_->transform(), {0.0f, angleEnvi_, 0.0f}, kTurnTime)
      .SetEase(engine::Ease::Linear);
}

// The effect and the sound start at once, the boss model appears 0.5 s later, and the wall takes 3
// s to open.
void BossArea::OpenWallBoss() {
  if (effBornBoss) effBornBoss->SetActive(true);
  if (boss) boss->ShowBoss();
  if (SoundManager::instance) SoundManager::instance->PlaySpawnBossGolem();
  if (wallBoss) {
    engine::Tween::LocalMove(wallBoss->transform(), kWallOpen, kWallOpenTime)
        .SetEase(engine::Ease::Linear);
  }
}

}  // namespace game
