#include "game/content/level/LevelFiles.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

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
  int highest = 0;
  for (const std::string& name : engine::AssetFiles::List(LevelFolder())) {
    constexpr std::string_view kPrefix = "level", kSuffix = ".json";
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size() - kSuffix.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc() && end == last && *first != '0' && number <= kMaxLevelFiles)
      highest = std::max(highest, number);
  }
  if (highest > 0) return highest;
  // No listing: count up to the first missing number.
  while (highest < kMaxLevelFiles && engine::AssetFiles::Exists(ShippedLevelPath(highest + 1)))
    ++highest;
  return highest;
}

std::vector<int> MissingShippedLevels() {
  std::vector<int> missing;
  const int count = CountShippedLevels();
  for (int n = 1; n <= count; ++n) {
    if (!engine::AssetFiles::Exists(ShippedLevelPath(n))) missing.push_back(n);
  }
  return missing;
}

std::optional<LevelData> LoadShippedLevel(int number) {
  // A file that passed every check is not checked again while its text stays the same: a retry,
  // or the bot reading the road it plays, skips the route search.
  struct Checked {
    std::string text;
    LevelData level;
  };
  static std::mutex mutex;
  static std::unordered_map<std::string, Checked> checked;

  const std::filesystem::path path = ShippedLevelPath(number);
  const std::optional<std::string> text = engine::AssetFiles::ReadText(path);
  if (text) {
    const std::lock_guard lock(mutex);
    const auto it = checked.find(path.string());
    if (it != checked.end() && it->second.text == *text) return it->second.level;
  }
  LevelLoadResult result = text ? ParseLevel(*text, path.filename().string()) : LoadLevelFile(path);
  if (!result.level) {
    std::string line = result.errors.empty() ? "level " + std::to_string(number) + ": not loaded"
                                             : result.errors.front();
    if (result.errors.size() > 1)
      line += " (and " + std::to_string(result.errors.size() - 1) + " more)";
    engine::Log::Error(line);
  } else if (text) {
    const std::lock_guard lock(mutex);
    checked[path.string()] = {*text, *result.level};
  }
  return std::move(result.level);
}

}  // namespace game

