// levelcheck [FILE...]: checks the given level files, or every shipped one, and prints a summary
// line per good level and every error of a broken one. Exits 1 when any level is broken.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/AssetFiles.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/LevelLoader.h"
#include "game/content/level/LevelSummary.h"

int main(int argc, char** argv) {
  // Files named on the command line are the user's, read from where they stand.
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) files.push_back(std::filesystem::absolute(argv[i]));
  if (files.empty()) {
    const int count = game::CountShippedLevels();
    for (int n = 1; n <= count; ++n) files.push_back(game::ShippedLevelPath(n));
    if (files.empty()) {
      std::fprintf(stderr, "levelcheck: no level files in %s\n",
                   engine::AssetFiles::Where(game::LevelFolder()).c_str());
      return 1;
    }
  }
  int broken = 0;
  for (const std::filesystem::path& file : files) {
    const game::LevelLoadResult result = game::LoadLevelFile(file);
    if (result.level) {
      std::printf("%s\n",
                  game::FormatSummary(*result.level, game::SummarizeLevel(*result.level)).c_str());
      continue;
    }
    ++broken;
    for (const std::string& error : result.errors) std::printf("error: %s\n", error.c_str());
  }
  if (broken > 0) std::printf("%d of %zu level files broken\n", broken, files.size());
  return broken > 0 ? 1 : 0;
}
