/*
 * Turns what the hero's body touches into damage, death, gold and the start of the boss fight.
 * Solid contacts arrive in OnCollisionEnter: a deadly thing or an obstacle ends the run and sets
 * isLose, after which further collisions are ignored, while an enemy costs health and pays gold.
 * Zones and coins arrive in OnTriggerEnter, where isFightBoss lets the boss area act once.
 */
#include "game/hero/PlayerBodyCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/enemies/Enemy.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/Comfort.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeySave.h"
#include "game/shell/KeyTag.h"
#include "game/ui/NotiRW.h"

namespace game {

void PlayerBodyCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (isLose || !playerParrent) return;
  if (collision.CompareTag(KeyTag::Die)) {
    playerParrent->NoteHurtBy("deadly", collision.gameObject);
    // Written before Die and only for a living hero, so a later contact can't replace the cause of
    // the death.
    if (!playerParrent->isDie) playerParrent->deathCause = DeathCause::Deadly;
    playerParrent->Die(1);
    isLose = true;
  } else if (collision.CompareTag(KeyTag::Obstacle)) {
    if (SoundManager::instance) SoundManager::instance->PlayPlayerHitObstacle();
    playerParrent->NoteHurtBy("obstacle", collision.gameObject);
    if (!playerParrent->isDie) playerParrent->deathCause = DeathCause::Obstacle;
    playerParrent->Die(2);
    Comfort::Vibrate();
    isLose = true;
  } else if (collision.CompareTag(KeyTag::Enemy) && collision.gameObject != nullptr) {
    Enemy* enemy = collision.gameObject->GetBehaviour<Enemy>();
    if (enemy == nullptr) return;
    playerParrent->NoteHurtBy("enemy", collision.gameObject);
    playerParrent->Hit(enemy->atk);
    // The colliding enemy's gold is paid even though the hero is the one hit.
    const int gold = static_cast<int>(enemy->goldRW);
    // The cast has dropped the fraction: a goldRW of 7.9 pays, shows and reports 7.
    GoldManager::AddGold(gold);
    if (NotiRW::instance) NotiRW::instance->ShowRW(0, gold);
    EventDispatcherExtension::PostEvent(*this, EventID::UpdateCoin);
    Enemy::Notify(*enemy, "gold", gold);
  }
}

void PlayerBodyCollider::OnTriggerEnter(engine::Collider& other) {
  if (!playerParrent) return;
  if (other.CompareTag(KeyTag::BossArea) && !isFightBoss) EnterBossArea();
  if (other.CompareTag(KeyTag::Gold)) PickGold(other);
  if (other.CompareTag(KeyTag::TutLeft)) playerParrent->RunTutorialLeft();
  if (other.CompareTag(KeyTag::TutTab)) playerParrent->RunTutorialTab();
  if (other.CompareTag(KeyTag::TutRight)) playerParrent->RunTutorialRight();
  if (other.CompareTag(KeyTag::TutJump)) playerParrent->RunTutorialJump();
  if (other.CompareTag(KeyTag::TutSlide)) playerParrent->RunTutorialSlide();
}

void PlayerBodyCollider::EnterBossArea() {
  isFightBoss = true;
  playerParrent->isStopRunning = true;
  // Must come before the two flags below: TurnSide makes a lane change only while isFightWithBoss
  // is false, and refuses any turn once isCanControl is false.
  playerParrent->SetPosOnFightBoss();
  playerParrent->isFightWithBoss = true;
  playerParrent->isCanControl = false;
  // On the first play the boss-fight tutorial hands control out instead.
  if (engine::SettingsStore::Current().GetInt(KeySave::IsDoneTutorial, 0) > 0) {
    // The delay holds its own Ref and tests it when it fires, as the hero may be gone 3 seconds
    // later.
    engine::Ref<PlayerParrent> hero = playerParrent;
    Extension::StartDelayAction(*this, kBossControlDelay, false, [hero] {
      if (hero) hero->isCanControl = true;
    });
  }
  EventDispatcherExtension::PostEvent(*this, EventID::OnFightBoss);
  if (MusicManager::instance) MusicManager::instance->PlayBossMusic(0);
}

void PlayerBodyCollider::PickGold(engine::Collider& gold) {
  // A coin already being destroyed pays nothing, so touching it twice earns 5, not 10.
  if (gold.gameObject().isDestroying()) return;
  if (playerParrent->particleGoldEff) playerParrent->particleGoldEff->Play();
  GoldManager::EarnGold(kGoldPickup, *this);
  if (SoundManager::instance) SoundManager::instance->PlayGold();
  engine::Destroy(&gold.gameObject());
}

void PlayerBodyCollider::OnDestroy() {
  // At teardown the dispatcher may go before this object does.
  if (EventDispatcher::IsNull()) return;
  EventDispatcherExtension::_RemoveEvent(*this, EventID::OnFightBoss);
  EventDispatcherExtension::_RemoveEvent(*this, EventID::UpdateCoin);
}

}  // namespace game
