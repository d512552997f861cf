/*
 * Carries an enemy from setup through attack and death to removal, reporting the steps to one
 * shared observer. Die marks it dead, switches off its collider, starts the death animation and,
 * for a hit, calls HitDie to throw the body. Removal is a separate call: OnDie sinks the object
 * and destroys it when the tween completes.
 */
#include "game/enemies/Enemy.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/KeyBoolTrigger.h"

namespace game {

void Enemy::Notify(const Enemy& enemy, std::string_view what, int gold) {
  // Calling an empty std::function throws, so with no observer set the event is dropped.
  if (observer_.get()) observer_.get()(enemy, what, gold);
}

void Enemy::SetUp() {
  thisRigidbody.Reset(GetBehaviour<engine::Rigidbody>());
  if (thisRigidbody) thisRigidbody->SetUseGravity(true);
}

void Enemy::OnDestroy() {
  Notify(*this, "gone");
}

void Enemy::Run(bool /*_isRun*/) {}

void Enemy::Attack() {
  if (isDie) return;
  Notify(*this, "attack");
  if (animatorEnemy) animatorEnemy->SetTrigger(KeyBoolTrigger::enemyAttack);
}

void Enemy::Die(bool isHit) {
  // From here on Attack returns at once, so a dying enemy starts no new swing.
  isDie = true;
  if (colliderEnemy) colliderEnemy->SetEnabled(false);
  SetAnimBool(KeyBoolTrigger::enemyDie, true);
  Notify(*this, isHit ? "knock" : "die");
  if (isHit) HitDie();
}

void Enemy::DieOption() {}

void Enemy::HitDie() {
  if (!thisRigidbody) return;
  // A standing enemy's body sleeps or only follows its transform; the knock-away sets it free.
  thisRigidbody->SetEnabled(true);
  // A kinematic body does not respond to forces, so this has to come before the push.
  thisRigidbody->SetKinematic(false);
  // Clears earlier motion so the throw starts from rest: 9 to one side or the other, 13 up and 9
  // forward.
  thisRigidbody->SetVelocity(glm::vec3(0.0f));
  thisRigidbody->SetUseGravity(true);
  const float side = engine::Random::Value() > 0.5f ? kKnockSideways : -kKnockSideways;
  thisRigidbody->AddForce(glm::vec3(side, kKnockUp, kKnockForward),
                          engine::ForceMode::VelocityChange);
}

void Enemy::OnDie() {
  // The death clip and a delayed explosion may both ask; one sink is enough.
  if (sinking_) return;
  // Never cleared again, because the object is destroyed once the sink ends.
  sinking_ = true;
  Notify(*this, "sink");
  const glm::vec3 from = transform().localPosition();
  engine::SceneObject* root = &gameObject();
  engine::Tween::LocalMove(transform(), from - glm::vec3(0.0f, kSinkDepth, 0.0f), kSinkTime)
      .SetEase(engine::Ease::Linear)
      .OnComplete([root] { engine::Destroy(root); });
}

void Enemy::KeepClearOf(engine::Ref<PlayerParrent> hero) {
  StartRoutine("_KeepClear", _KeepClear(std::move(hero)));
}

engine::Routine Enemy::_KeepClear(engine::Ref<PlayerParrent> hero) {
  while (true) {
    // Both are fetched anew each frame, as either may disappear between frames; the routine then
    // ends.
    const PlayerParrent* h = hero.get();
    engine::Animator* model = animatorEnemy.get();
    if (h == nullptr || model == nullptr) co_return;
    // With the hero at z 10 the limit is 11.5: a figure at 11 is moved to 11.5, one at 12 is left
    // alone. Its x and y stay as they are.
    const float front = h->transform().position().z + kKeepClear;
    glm::vec3 p = model->transform().position();
    if (p.z < front) {
      p.z = front;
      model->transform().SetPosition(p);
    }
    co_await engine::Wait::NextFrame{};
  }
}

void Enemy::SetAnimBool(const std::string& name, bool value) {
  if (animatorEnemy) animatorEnemy->SetBool(name, value);
}

void Enemy::PlayDieSound(int index) {
  if (SoundManager::instance) SoundManager::instance->PlayEnemyDie(index);
}

}  // namespace game
