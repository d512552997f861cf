#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace game::content {

// The golems' controller: idle, the wedge slam and the ring stomp (each raising "EndAttack" at its
// end, once per attack), the small turning steps and the fall on death.
std::shared_ptr<const engine::AnimatorController> MakeGolemController();

// When the attack clips bring their blow down and when they end.
struct GolemClipTimes {
  static constexpr float kImpact = 1.55f;
  static constexpr float kAttackLength = 2.0f;
};

}  // namespace game::content
