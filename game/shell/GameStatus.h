#pragma once

#include "engine/core/WorldLocal.h"

namespace game {

// Play state that is never saved (a re-simulation beside the game keeps its own).
struct GameStatus {
  // True while a level picked in the level list is being played: level loaders then read
  // LevelChoose / LevelChooseUI instead of CurrentLevel / CurrentLevelUI.
  static inline engine::WorldLocal<bool> isChooseLevel{false};
};

}  // namespace game
