/*
 * Ends the enemy in one of two ways. Die handles a kill without calling Enemy::Die: it marks the
 * enemy dead and drops its collider, then hangs the body (isHit) or starts the death animation
 * with its sound. DieOption handles the attack's blast.
 */
#include "game/enemies/Enemy6.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/shell/Extension.h"
#include "game/shell/KeyBoolTrigger.h"

namespace game {

void Enemy6::SetUp() {
  Enemy::SetUp();
}

void Enemy6::Die(bool isHit) {
  isDie = true;
  if (colliderEnemy) colliderEnemy->SetEnabled(false);
  if (isHit) {
    Notify(*this, "knock");
    HitDie();
    return;
  }
  Notify(*this, "die");
  SetAnimBool(KeyBoolTrigger::enemyDie, true);
  PlayDieSound(kDieSound);
}

void Enemy6::HitDie() {
  // No knock-away: it hangs where it was until its blast or death event removes it.
  if (thisRigidbody) thisRigidbody->SetUseGravity(false);
}

void Enemy6::DieOption() {
  Notify(*this, "explode");
  if (particleExplosion) particleExplosion->Play();
  // This hides the model, so removal is timed here: OnDie runs 0.5 s later.
  if (animatorEnemy) animatorEnemy->gameObject().SetActive(false);
  Extension::StartDelayAction(*this, kRemoveAfterBlast, false, [this] { OnDie(); });
}

}  // namespace game
