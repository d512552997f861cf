/*
 * Keeps the text of animation parameters as string constants, grouped by hero model, enemies and
 * bosses. There is no logic or state here, and each member holds exactly its own identifier as
 * text. The constants are inline, so the source files that include the header share one object for
 * each name, and const, so nothing reassigns them at run time. If a text changes without the
 * matching parameter in the controller, the two sides name different things, and the compiler
 * cannot notice it.
 */
#pragma once

#include <string>

namespace game {

// Animation-controller parameter names (case-sensitive: `fall` and `Fall` are two parameters).
struct KeyBoolTrigger {
  // Hero model.
  static inline const std::string idle = "idle";
  static inline const std::string run = "run";
  static inline const std::string playing = "playing";
  static inline const std::string slide = "slide";
  static inline const std::string fight1 = "fight1";
  static inline const std::string fight2 = "fight2";
  static inline const std::string fight3 = "fight3";
  static inline const std::string down1 = "down1";
  static inline const std::string down2 = "down2";
  static inline const std::string jump1 = "jump1";
  static inline const std::string jump2 = "jump2";
  static inline const std::string rollback = "rollback";
  static inline const std::string rollLeft = "rollLeft";
  static inline const std::string rollRight = "rollRight";
  static inline const std::string turnL = "turnL";
  static inline const std::string turnR = "turnR";
  static inline const std::string fall = "fall";
  // Differs from `fall` only in its first letter, so a slip in case still compiles and names the
  // other parameter.
  static inline const std::string Fall = "Fall";
  static inline const std::string Fly = "Fly";
  static inline const std::string hit = "hit";
  static inline const std::string fallHit = "fallHit";
  static inline const std::string die = "die";
  static inline const std::string die1 = "die1";
  static inline const std::string die2 = "die2";
  static inline const std::string dance = "dance";

  // Enemies.
  static inline const std::string enemyAttack = "enemyAttack";
  static inline const std::string enemyRun = "enemyRun";
  static inline const std::string enemyDie = "enemyDie";

  // Bosses.
  static inline const std::string bossAtk1 = "bossAtk1";
  static inline const std::string bossAtk2 = "bossAtk2";
  static inline const std::string bossTurnL = "bossTurnL";
  static inline const std::string bossTurnR = "bossTurnR";
  static inline const std::string bossDie = "bossDie";
  // Pick the attack clip whose blow lands on the strike: after a rebuild, of a long fill.
  static inline const std::string bossAtkLate = "bossAtkLate";
  static inline const std::string bossAtkWide = "bossAtkWide";
};

}  // namespace game
