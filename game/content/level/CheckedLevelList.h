#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/level/LevelLoader.h"

namespace game {

// The level files whose route and tutorial runs passed when the asset tree was built,
// levels/checked.txt: a first line naming the runs' version, then a line per file, the SHA-256
// of its bytes and its name. The route search is most of a level's check and follows from the
// bytes alone, so a shipped file need not pay for it on every device and every run.
std::filesystem::path CheckedLevelListPath();

// The list's text for files that passed every check, given as (name, exact text).
std::string FormatCheckedLevelList(const std::vector<std::pair<std::string, std::string>>& passed);

// Known when the list in the asset tree holds these exact bytes, checked by this very version of
// the runs; Run for any other text, a missing or unreadable list, or one of another version.
RouteCheck RouteCheckFor(std::string_view text);

}  // namespace game
