#pragma once

namespace game {

// Process-wide play state that is never saved.
struct GameStatus {
  // True while a level picked in the level list is being played: level loaders then read
  // LevelChoose / LevelChooseUI instead of CurrentLevel / CurrentLevelUI.
  static inline bool isChooseLevel = false;
};

}  // namespace game
