#pragma once

namespace engine {
class World;
}

namespace game {

// A showcase of the renderer for the runner to open until the game's own scenes exist: a lit
// three-lane road with obstacles, trees, coins and a hero made of boxes, particles, a trail,
// world text, and a UI panel (DemoHud) over it.
namespace DemoScene {

inline constexpr const char* kName = "Demo";

void Build(engine::World& world);

}  // namespace DemoScene
}  // namespace game
