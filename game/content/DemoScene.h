#pragma once

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace game {

// A showcase of the renderer for the runner to open until the game's own scenes exist: a lit
// three-lane road with obstacles, trees, coins and a hero made of boxes, particles, a trail,
// world text, and a 2D panel drawn straight into the screen layer.
namespace DemoScene {

inline constexpr const char* kName = "Demo";

void Build(engine::World& world);

// Where the panel's parts sit for a screen of `screen` pixels (x, y, width, height), so tests
// can look at the right pixels.
glm::vec4 PlayButtonRect(const glm::vec2& screen);
glm::vec4 PanelRect(const glm::vec2& screen);
glm::vec4 ProgressBarRect(const glm::vec2& screen);

}  // namespace DemoScene
}  // namespace game
