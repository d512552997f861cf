#pragma once

#include "engine/render/Material.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// Names of the golems' animated parts.
struct GolemRig {
  static constexpr const char* kHips = "Hips";
  static constexpr const char* kTorso = "Torso";
  static constexpr const char* kHead = "Head";
  static constexpr const char* kArmL = "ArmL";
  static constexpr const char* kArmR = "ArmR";
  static constexpr const char* kLegL = "LegL";
  static constexpr const char* kLegR = "LegR";
  static constexpr float kHipHeight = 1.3f;
};

// Builds golem `kind` (1..3) under `model`, facing +z, feet at y 0. Every body part is drawn
// with `body` (vertex colours carry the look) so its emission flashes the whole golem.
void BuildGolem(engine::World& world, engine::SceneObject& model, int kind,
                const engine::MaterialPtr& body);

}  // namespace game::content
