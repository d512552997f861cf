#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/level/LevelData.h"

namespace game {

// What is wrong with a level, at a field path such as "obstacles[4].lane".
struct LevelIssue {
  std::string path;
  std::string message;
};

struct LevelLoadResult {
  std::optional<LevelData> level;   // empty whenever errors is not
  std::vector<std::string> errors;  // "level3.json: obstacles[4].lane: 2 is outside -1..1"
};

// Whether the route and tutorial runs are made. `Known` is only for text whose exact bytes passed
// them when the asset tree was built (see LevelFiles.h); the placement checks are made either way.
enum class RouteCheck { Run, Known };

// Reads a level from JSON text, checks its fields, their placement and that the road can be run;
// any error loads nothing. fileName only names the level in messages.
// A raised `stop` ends the checks early: the result is then an error, never a level.
LevelLoadResult ParseLevel(std::string_view text, std::string_view fileName,
                           const std::atomic<bool>* stop = nullptr,
                           RouteCheck route = RouteCheck::Run);
LevelLoadResult LoadLevelFile(const std::filesystem::path& path);
// The largest level file read; a bigger one (or a device, a FIFO, a folder) is never read.
inline constexpr std::size_t kMaxLevelFileBytes = 1u << 20;

// The field checks alone, without placement or route checks (the validator runs those).
std::optional<LevelData> ReadLevelFields(std::string_view text, std::vector<LevelIssue>& issues);

std::string FormatIssue(std::string_view fileName, const LevelIssue& issue);

}  // namespace game
