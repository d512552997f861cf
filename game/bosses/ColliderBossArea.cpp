/*
 * Starts the boss fight once, on the hero's first touch, by opening the arena and scheduling the
 * first attack.
 */
#include "game/bosses/ColliderBossArea.h"

#include "engine/physics/Collider.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossArea.h"
#include "game/shell/Extension.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeyTag.h"

namespace game {

void ColliderBossArea::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(KeyTag::Player) || isCheckPlayer_) return;
  isCheckPlayer_ = true;
  if (bossArea) bossArea->OpenWallBoss();
  // The boss needs the hero before its first attack, to check for his death and show the prompts.
  if (boss && GamePlayManager::instance) {
    boss->playerParrent = GamePlayManager::instance->playerParrent;
  }
  engine::Ref<Boss> target = boss;
  Extension::StartDelayAction(*this, kFirstAttackDelay, false, [target] {
    if (target) target->StartAttack();
  });
}

}  // namespace game
