#pragma once

#include <atomic>
#include <vector>

#include "game/content/level/LevelData.h"
#include "game/content/level/LevelLoader.h"

namespace game {

// Placement checks across the level (everything on the road and in order, nothing inside
// anything else, every gap crossed by a jump point, the boss arena at the end), then, when the
// placement is sound, the route and tutorial runs. An empty result means the level is good.
// A raised `stop` ends the route search early, with an issue saying so. `RouteCheck::Known`
// leaves the route and tutorial runs out.
std::vector<LevelIssue> ValidateLevel(const LevelData& level,
                                      const std::atomic<bool>* stop = nullptr,
                                      RouteCheck route = RouteCheck::Run);

// Names what the route and tutorial runs accept. Raise it with any change to them (or to what
// they read) that could fail a level they passed before: a list of levels checked by a build
// with another number is not trusted.
inline constexpr int kRouteCheckVersion = 1;

}  // namespace game
