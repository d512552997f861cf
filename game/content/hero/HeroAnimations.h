#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace game::content {

// Names and rest heights of the hero model's animated parts.
struct HeroRig {
  static constexpr const char* kHips = "Hips";
  static constexpr const char* kTorso = "Torso";
  static constexpr const char* kHead = "Head";
  static constexpr const char* kArmL = "ArmL";
  static constexpr const char* kArmR = "ArmR";
  static constexpr const char* kLegL = "LegL";
  static constexpr const char* kLegR = "LegR";
  static constexpr float kHipHeight = 0.56f;  // above the feet
};

// The hero model's controller: every hero parameter, a clip for each, and the "End" events at the
// end of the strike, jump, turn and roll clips.
std::shared_ptr<const engine::AnimatorController> MakeHeroController();

}  // namespace game::content
