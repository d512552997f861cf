#pragma once

#include <string>

#include "game/content/level/LevelData.h"

namespace game {

// The figures an author checks a level by.
struct LevelSummary {
  float roadLength = 0.0f;  // from the start to the boss trigger
  float seconds = 0.0f;     // of running at the hero's speed, rides included
  int barriers = 0;
  int bars = 0;
  int blocks = 0;
  int gaps = 0;
  int jumpPoints = 0;
  int goldRuns = 0;
  int coins = 0;
  int enemyPoints = 0;
  int tutorialZones = 0;
};

LevelSummary SummarizeLevel(const LevelData& level);

// One line: "level1.json  road 402 u  57.4 s  obstacles 19 (barrier 6, bar 5, block 8) ..."
std::string FormatSummary(const LevelData& level, const LevelSummary& summary);

}  // namespace game
