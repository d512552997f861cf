#pragma once

#include <glm/glm.hpp>

#include "game/ui/BtnUpgrade.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game::content {

// An upgrade card: the stat's icon and name, its value now and after, and the price beside a
// coin. The whole card is the button. Built at its resting size (310 x 330).
inline constexpr glm::vec2 kUpgradeCardSize{310.0f, 330.0f};
BtnUpgrade& BuildUpgradeButton(engine::SceneObject& parent, const char* name, UpgradeType type);

// The before-play screen's row of three cards (attack, health, defence) filling `row`.
void BuildUpgradeRow(engine::SceneObject& row);

}  // namespace game::content
