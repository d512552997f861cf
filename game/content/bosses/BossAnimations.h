#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace game::content {

// The golems' controller: idle, the wedge slam and the ring stomp (each raising "EndAttack" at its
// end, once per attack), the small turning steps and the fall on death.
std::shared_ptr<const engine::AnimatorController> MakeGolemController();

// When the attack clips bring their blow down and when they raise "EndAttack". The blow lands
// when the telegraph strikes at 60 frames a second: its 26 fill steps wait whole frames (4 each
// for a fill up to 1.6 s, 5 for a longer one), a rebuilt telegraph starts 0.2 s later, and the
// fill starts the frame after it is armed.
struct GolemClipTimes {
  static constexpr float kImpact = 1.75f;
  static constexpr float kImpactWide = 131.0f / 60.0f;  // a fill longer than 1.6 s
  static constexpr float kImpactLate = 0.2f;             // added after a rebuild
  static constexpr float kAttackLength = 2.0f;           // "EndAttack", whatever the blow
  static constexpr float kAfterImpact = 0.45f;           // the pose held, then back to rest
  static constexpr float Impact(bool wide, bool late) {
    return (wide ? kImpactWide : kImpact) + (late ? kImpactLate : 0.0f);
  }
  static constexpr float Length(float impact) {
    return impact + kAfterImpact > kAttackLength ? impact + kAfterImpact : kAttackLength;
  }
};

// The attack states and when each one's blow lands.
struct GolemAttackState {
  const char* name;
  bool ring;
  bool wide;
  bool late;
};
inline constexpr GolemAttackState kGolemAttackStates[] = {
    {"Slam", false, false, false},     {"SlamLate", false, false, true},
    {"Stomp", true, false, false},     {"StompLate", true, false, true},
    {"StompWide", true, true, false},  {"StompWideLate", true, true, true}};

}  // namespace game::content
