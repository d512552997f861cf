#include "game/content/level/LevelFiles.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AssetFiles.h"
#include "game/content/level/LevelLoader.h"

namespace game {
namespace {

constexpr int kMaxLevelFiles = 999;

}  // namespace

std::filesystem::path LevelFolder() {
  return "levels";
}

std::filesystem::path ShippedLevelPath(int number) {
  return LevelFolder() / ("level" + std::to_string(number) + ".json");
}

int CountShippedLevels() {
  int count = 0;
  while (count < kMaxLevelFiles && engine::AssetFiles::Exists(ShippedLevelPath(count + 1))) ++count;
  return count;
}

std::optional<LevelData> LoadShippedLevel(int number) {
  LevelLoadResult result = LoadLevelFile(ShippedLevelPath(number));
  if (!result.level) {
    std::string line = result.errors.empty() ? "level " + std::to_string(number) + ": not loaded"
                                             : result.errors.front();
    if (result.errors.size() > 1)
      line += " (and " + std::to_string(result.errors.size() - 1) + " more)";
    engine::Log::Error(line);
  }
  return std::move(result.level);
}

}  // namespace game
