#pragma once

#include "engine/core/Behaviour.h"
#include "game/content/level/LevelData.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

// On the level root: what the surroundings need to dress themselves for this level.
class LevelInfo : public engine::Behaviour {
 public:
  LandscapeData landscape;
  float length = 0.0f;
  float bossZ = 0.0f;
};

// Registers "Levels/Level" + n for every shipped level file, and the enemy templates they spawn. A
// copy reads its file afresh; a file with an error is logged with its name and what is wrong, and
// the copy makes nothing.
void RegisterLevelTemplates(engine::World& world);

// The whole level: road, gaps, obstacles, gold, jump points, enemy points with the LevelManager,
// tutorial zones, the boss area and the hero.
engine::SceneObject* BuildLevel(engine::World& world, const LevelData& level);

// Builds the level's road surface ahead, on any thread, for its copies to take instead of
// building it in their frame. The last two levels prepared are kept.
void PrepareLevelLook(const LevelData& level);

}  // namespace game::content
