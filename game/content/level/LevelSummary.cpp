/*
 * Gathers a level's figures and prints them as one line. SummarizeLevel counts obstacles by kind,
 * takes the other counts from the level's lists and gets the time from RunSeconds; FormatSummary
 * only lays the result out and needs the same level for its file name, name and theme.
 */
#include "game/content/level/LevelSummary.h"

#include <cstdio>

#include "game/content/level/LevelRoute.h"

namespace game {

LevelSummary SummarizeLevel(const LevelData& level) {
  LevelSummary summary;
  summary.roadLength = level.boss.trigger - level.start;
  summary.seconds = RunSeconds(level);
  for (const ObstacleData& obstacle : level.obstacles) {
    switch (obstacle.kind) {
      case ObstacleKind::Barrier:
        ++summary.barriers;
        break;
      case ObstacleKind::Bar:
        ++summary.bars;
        break;
      case ObstacleKind::Block:
        ++summary.blocks;
        break;
    }
  }
  summary.gaps = static_cast<int>(level.gaps.size());
  summary.jumpPoints = static_cast<int>(level.jumpPoints.size());
  summary.goldRuns = static_cast<int>(level.gold.size());
  // Single coins, unlike goldRuns, which counts the runs they are grouped in.
  summary.coins = CoinCount(level);
  summary.enemyPoints = static_cast<int>(level.enemyPoints.size());
  summary.tutorialZones = static_cast<int>(level.tutorialZones.size());
  return summary;
}

std::string FormatSummary(const LevelData& level, const LevelSummary& s) {
  char line[512];
  // snprintf cuts the line at 511 characters, so a very long name costs the end of the line. The
  // theme is passed with its length and needs no terminating null.
  std::snprintf(line, sizeof line,
                "%s  \"%s\" (%.*s)  road %.0f u  %.1f s  obstacles %d (barrier %d, bar %d, "
                "block %d)  gaps %d  jump points %d  gold %d in %d runs  enemy points %d  "
                "tutorial zones %d",
                level.source.c_str(), level.name.c_str(),
                static_cast<int>(NameOf(level.landscape.theme).size()),
                NameOf(level.landscape.theme).data(), s.roadLength, s.seconds,
                s.barriers + s.bars + s.blocks, s.barriers, s.bars, s.blocks, s.gaps, s.jumpPoints,
                s.coins, s.goldRuns, s.enemyPoints, s.tutorialZones);
  return line;
}

}  // namespace game
