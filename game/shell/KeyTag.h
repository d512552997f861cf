#pragma once

#include <string>

namespace game {

// Scene tags that level templates put on objects and that the sensors compare (case-sensitive).
struct KeyTag {
  static inline const std::string Road = "Road";
  static inline const std::string Player = "Player";
  static inline const std::string PlayerFoot = "PlayerFoot";
  static inline const std::string Enemy = "Enemy";
  static inline const std::string Obstacle = "Obstacle";
  static inline const std::string BossArea = "BossArea";
  static inline const std::string Gold = "Gold";
  static inline const std::string Die = "Die";
  static inline const std::string TutLeft = "TutLeft";
  static inline const std::string TutRight = "TutRight";
  static inline const std::string TutTab = "TutTab";
  static inline const std::string TutJump = "TutJump";
  static inline const std::string TutSlide = "TutSlide";
};

}  // namespace game
