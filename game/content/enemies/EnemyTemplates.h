#pragma once

namespace engine {
class World;
}

namespace game::content {

// Registers the six enemy templates "Enemies/Enemy1" to "Enemies/Enemy6".
void RegisterEnemyTemplates(engine::World& world);

}  // namespace game::content
