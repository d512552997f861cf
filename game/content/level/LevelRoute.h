#pragma once

#include <atomic>
#include <vector>

#include "game/content/level/LevelData.h"
#include "game/content/level/LevelLoader.h"

namespace game {

// A lane-by-lane run over the level data with the hero's own moves at its own speed: running,
// lane changes, jumps, slides and jump-point rides, each swept against the obstacle boxes.
struct RouteResult {
  bool passable = false;  // some line of play reaches the boss area
  float furthestZ = 0.0f;
  std::vector<int> blockers;  // obstacles just past furthestZ when the road cannot be passed
  std::vector<std::vector<bool>> coinReached;  // per gold run, per coin: some line collects it
  int reachableCoins = 0;
  bool stopped = false;  // `stop` was raised before the search was done: nothing above holds
};

// `stop`, when given, is read as the search goes; raised, it ends the search early.
RouteResult FindRoute(const LevelData& level, const std::atomic<bool>* stop = nullptr);

// The first play: the hero has no control except at each tutorial prompt, where it does only the
// prompted action, until the first jump-point ride gives control back. Returns what goes wrong.
std::vector<LevelIssue> CheckTutorialRun(const LevelData& level);

// Seconds of running from the start to the boss area: road at the run speed plus the rides.
float RunSeconds(const LevelData& level);

}  // namespace game
