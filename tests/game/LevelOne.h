#pragma once

// Level 1 as its file has it: tests find their spots on its road instead of copying them.

#include <algorithm>
#include <optional>

#include "game/content/level/LevelData.h"
#include "game/content/level/LevelFiles.h"

namespace game::testing {

inline const LevelData& LevelOne() {
  static const LevelData level = [] {
    std::optional<LevelData> loaded = LoadShippedLevel(1);
    return loaded ? *loaded : LevelData{};
  }();
  return level;
}

// True when `lane` of `level` has road under it from `z.from` to `z.to` with no obstacle, gap,
// jump point or enemy point on the way (coins may lie there).
inline bool LaneIsOpen(const LevelData& level, int lane, ZRange z) {
  auto overlaps = [&z](ZRange r) { return r.from <= z.to && r.to >= z.from; };
  for (const ObstacleData& o : level.obstacles) {
    if (overlaps(o.z) && std::find(o.lanes.begin(), o.lanes.end(), lane) != o.lanes.end()) {
      return false;
    }
  }
  for (const GapData& g : level.gaps) {
    if (overlaps(g.z)) return false;
  }
  for (const JumpPointData& j : level.jumpPoints) {
    if (z.Contains(j.z)) return false;
  }
  for (const EnemyPointData& e : level.enemyPoints) {
    if (e.lane == lane && z.Contains(e.z)) return false;
  }
  return z.from >= 0.0f && z.to <= level.length;
}

}  // namespace game::testing
