#pragma once

#include <string>

namespace game {

// Names of every value the game keeps in the settings store.
struct KeySave {
  static inline const std::string FirstPlay = "FirstPlay";
  static inline const std::string Gold = "Gold";
  static inline const std::string CurrentLevel = "CurrentLevel";
  static inline const std::string CurrentLevelUI = "CurrentLevelUI";
  static inline const std::string MusicVolume = "MusicVolume";
  static inline const std::string SoundVolume = "SoundVolume";
  static inline const std::string ListLevel = "ListLevel";
  static inline const std::string LevelChoose = "LevelChoose";
  static inline const std::string LevelChooseUI = "LevelChooseUI";
  static inline const std::string LevelUpgradeAtk = "LevelUpgradeAtk";
  static inline const std::string LevelUpgradeHp = "LevelUpgradeHp";
  static inline const std::string LevelUpgradeDef = "LevelUpgradeDef";
  static inline const std::string IsDoneTutorial = "IsDoneTutorial";
  // Comfort choices; absent means the game as it always played.
  static inline const std::string Vibration = "Vibration";          // int, 0 = off
  static inline const std::string ReducedMotion = "ReducedMotion";  // int, 1 = on
  static inline const std::string GameSpeed = "GameSpeed";          // int percent, 100 or 80
};

}  // namespace game
