#include "game/enemies/EnemyRunner.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/shell/KeyBoolTrigger.h"

namespace game {

void EnemyRunner::SetUp() {
  cursidewaysSpeed = sidewaysSpeed;
  Enemy::SetUp();
}

void EnemyRunner::Run(bool _isRun) {
  if (isRun != _isRun) Notify(*this, _isRun ? "run" : "stop");
  isRun = _isRun;
  SetAnimBool(KeyBoolTrigger::enemyRun, _isRun);
}

void EnemyRunner::Attack() {
  Run(false);
  Enemy::Attack();
}

void EnemyRunner::Update() {
  // The hero runs toward +z, so this runs at it; a dead runner slides on.
  if (!isRun) return;
  const float step = cursidewaysSpeed * static_cast<float>(engine::Time::deltaTime);
  transform().SetPosition(transform().position() - glm::vec3(0.0f, 0.0f, step));
}

}  // namespace game
