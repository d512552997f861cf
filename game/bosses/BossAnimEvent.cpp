/*
 * On the clip's "EndAttack" message, ends the attack, starts the turn back and schedules the next
 * attack.
 */
#include "game/bosses/BossAnimEvent.h"

#include "game/bosses/Boss.h"
#include "game/shell/Extension.h"

namespace game {

void BossAnimEvent::Awake() {
  OnMessage("EndAttack", [this] { EndAttack(); });
}

void BossAnimEvent::EndAttack() {
  if (!boss) return;
  // Set first, so the wait in the turn routine is already satisfied.
  boss->isEndAtk = true;
  boss->TurnToPlayer();
  engine::Ref<Boss> target = boss;
  Extension::StartDelayAction(*this, kNextAttackDelay, false, [target] {
    if (target) target->StartAttack();
  });
}

}  // namespace game
