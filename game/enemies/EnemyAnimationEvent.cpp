/*
 * Registers the clips' messages by name and forwards them to the linked enemy, where DieOnAttack
 * becomes DieOption.
 */
#include "game/enemies/EnemyAnimationEvent.h"

#include "game/enemies/Enemy.h"

namespace game {

void EnemyAnimationEvent::Awake() {
  OnMessage("OnDie", [this] { OnDie(); });
  OnMessage("DieOnAttack", [this] { DieOnAttack(); });
}

void EnemyAnimationEvent::OnDie() {
  if (enemy) enemy->OnDie();
}

void EnemyAnimationEvent::DieOnAttack() {
  if (enemy) enemy->DieOption();
}

}  // namespace game
