// levellist LIST FILE...: checks the level files in full and writes LIST, the list of those that
// passed (CheckedLevelList.h), for the asset tree. A broken file is only left out, with its first
// error, so a level being edited does not stop the build; played, it is checked in full and the
// game reports it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/AssetFiles.h"
#include "game/content/level/CheckedLevelList.h"
#include "game/content/level/LevelLoader.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: levellist LIST FILE...\n");
    return 2;
  }
  const std::filesystem::path listFile = argv[1];
  std::vector<std::pair<std::string, std::string>> passed;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path file = std::filesystem::absolute(argv[i]);
    const std::string name = file.filename().string();
    const std::optional<std::string> text =
        engine::AssetFiles::ReadText(file, game::kMaxLevelFileBytes);
    if (!text) {
      std::fprintf(stderr, "levellist: %s left out: cannot be read\n", name.c_str());
      continue;
    }
    const game::LevelLoadResult result = game::ParseLevel(*text, name);
    if (!result.level) {
      std::fprintf(stderr, "levellist: left out: %s\n",
                   result.errors.empty() ? name.c_str() : result.errors.front().c_str());
      continue;
    }
    passed.emplace_back(name, *text);
  }
  // Written whole, then renamed: a build stopped half way leaves no half list behind.
  const std::filesystem::path partial = listFile.string() + ".new";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << game::FormatCheckedLevelList(passed);
    if (!out.flush()) {
      std::fprintf(stderr, "levellist: cannot write %s\n", partial.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, listFile, error);
  if (error) {
    std::fprintf(stderr, "levellist: cannot write %s: %s\n", listFile.c_str(),
                 error.message().c_str());
    return 1;
  }
  return 0;
}
