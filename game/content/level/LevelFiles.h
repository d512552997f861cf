#pragma once

#include <filesystem>
#include <optional>

#include "game/content/level/LevelData.h"

namespace game {

// The level files shipped in the asset folder: assets/levels/level1.json, level2.json, ...
std::filesystem::path LevelFolder();
std::filesystem::path ShippedLevelPath(int number);

// How many level files ship, counted from level1.json up to the first missing number, so that
// every number from 1 to the count has its file. This is the game's maxLevelNumber.
int CountShippedLevels();

// Loads shipped level `number`; a missing or broken file logs one error line naming the file and
// what is wrong, and gives nothing.
std::optional<LevelData> LoadShippedLevel(int number);

}  // namespace game
