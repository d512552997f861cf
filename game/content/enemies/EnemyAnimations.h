#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace game::content {

// The enemy controllers. Each has the trigger "enemyAttack" and the bools "enemyRun" and
// "enemyDie", the states Idle, Run, Attack and Die, and the events the enemy listens for: "OnDie"
// at the end of the death clip, and for the bomb "DieOnAttack" when its swelling attack bursts.
enum class EnemyBody { Goblin, Knight, Boar, Imp, Troll, Bomb };

std::shared_ptr<const engine::AnimatorController> MakeEnemyController(EnemyBody body);

// When the bomb's attack bursts, in seconds after the hero enters its range.
inline constexpr float kBombBurstTime = 0.35f;
// The death clips' "OnDie" event: the sink-away starts then.
inline constexpr float kEnemyDeathTime = 0.95f;

}  // namespace game::content
