/*
 * Records which level texts have passed the route check, so that the check can be skipped for
 * them. FormatCheckedLevelList writes a version header and one digest line per level, and
 * RouteCheckFor hashes a level's text and looks for that digest. Without a match the answer is
 * RouteCheck::Run.
 */
#include "game/content/level/CheckedLevelList.h"

#include <cstddef>
#include <optional>

#include "engine/core/Sha256.h"
#include "engine/platform/AssetFiles.h"
#include "game/content/level/LevelValidator.h"

namespace game {
namespace {

constexpr std::size_t kMaxListBytes = 64u << 10;

// A new kRouteCheckVersion changes this line, which voids lists made under the old one.
std::string Header() {
  return "route-check " + std::to_string(kRouteCheckVersion) + "\n";
}

}  // namespace

std::filesystem::path CheckedLevelListPath() {
  return std::filesystem::path("levels") / "checked.txt";  // beside the level files
}

std::string FormatCheckedLevelList(const std::vector<std::pair<std::string, std::string>>& passed) {
  std::string list = Header();
  for (const auto& [name, text] : passed) list += engine::Sha256::Hex(text) + " " + name + "\n";
  return list;
}

RouteCheck RouteCheckFor(std::string_view text) {
  // Read each time: a level is parsed about once a run, and the list follows the roots in use.
  const std::optional<std::string> list =
      engine::AssetFiles::ReadText(CheckedLevelListPath(), kMaxListBytes);
  const std::string header = Header();
  if (!list || list->compare(0, header.size(), header) != 0) return RouteCheck::Run;
  const std::string digest = engine::Sha256::Hex(text);
  const std::string_view lines(*list);
  for (std::size_t at = header.size(); at < lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string_view::npos) end = lines.size();
    const std::string_view line = lines.substr(at, end - at);
    // The length test comes first, so the index of the space is in range. The name after it is not
    // compared: a renamed level stays known, while a changed text runs the check again.
    if (line.size() > digest.size() && line.substr(0, digest.size()) == digest &&
        line[digest.size()] == ' ')
      return RouteCheck::Known;
    at = end + 1;
  }
  return RouteCheck::Run;
}

}  // namespace game
