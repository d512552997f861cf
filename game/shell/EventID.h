#pragma once

#include <cstdint>
#include <string>

namespace game {

// Events of the bus. The numbers are fixed: traces and saved recordings use them.
// Arguments travel boxed in std::any as float, bool, std::array<float, 2> or std::array<bool, 2>.
enum class EventID : std::int32_t {
  None = 0,
  Lose = 1,
  Win = 2,
  End = 3,
  CanControl = 4,
  Attack = 5,
  AttackBoss = 6,
  TurnLeftBoss = 7,
  TurnRightBoss = 8,
  ReadyCamera = 9,
  JumpPlatform = 10,
  UpdateUIGamePlay = 11,
  UpdateCoin = 12,
  RePlay = 13,
  PlayerReady = 14,
  ShowRate = 15,
  ChangeUI = 16,
  BackHome = 17,
  OnFightBoss = 18,
  OnHeroHit = 19,
  TabToStart = 20,
  BossHit = 21,
  BossHpPercent = 22,
  HeroHpPercent = 23,
  UpdateDataHero = 24,
  ShakeCamera = 25,
  TutTabToAttack = 26,
  TutJumpBack = 27,
  TutSlide = 28,
  TutJump = 29,
  TutTouchLeft = 30,
  TutTouchRight = 31,
};

// The enumerator's name ("Win"); the number as text for a value outside the list.
std::string EventIDName(EventID id);

}  // namespace game
