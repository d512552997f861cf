#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "game/content/level/LevelData.h"

namespace game {

// The level files shipped in the asset folder: assets/levels/level1.json, level2.json, ...
std::filesystem::path LevelFolder();
std::filesystem::path ShippedLevelPath(int number);

// How many levels ship: the highest number of a level file in the asset listing (or, without a
// listing, up to the first missing number). This is the game's maxLevelNumber. A file missing
// below it costs only its own level, which then plays level 1.
int CountShippedLevels();
// The numbers from 1 to CountShippedLevels() that have no file.
std::vector<int> MissingShippedLevels();

// Loads shipped level `number`; a missing or broken file logs one error line naming the file and
// what is wrong, and gives nothing.
std::optional<LevelData> LoadShippedLevel(int number);
// Checks shipped level `number` on a thread of its own, starting `afterSeconds` from now, so its
// first LoadShippedLevel finds it checked (and waits for a check under way rather than doing it
// again). Says nothing about a broken file: LoadShippedLevel reports it.
void PrefetchShippedLevel(int number, double afterSeconds = 0.0);
// Starts the checks asked for ahead at once, not after their delay, and waits up to
// `budgetSeconds` for them to end; true when none is left. For a run whose clock outpaces the
// wall (a fixed step without a window): its frames lend the wait, so no one frame holds it all.
bool HurryShippedLevelChecks(double budgetSeconds);

}  // namespace game
