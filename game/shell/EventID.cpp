/*
 * Turns an event number into readable text by indexing a fixed table, with the plain number as the
 * fallback.
 */
#include "game/shell/EventID.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

std::string EventIDName(EventID id) {
  // The position is the enumerator's value, so Win = 2 sits third; a new enumerator needs its name
  // at the matching index.
  static constexpr std::array<std::string_view, 32> kNames = {
      "None",
      "Lose",
      "Win",
      "End",
      "CanControl",
      "Attack",
      "AttackBoss",
      "TurnLeftBoss",
      "TurnRightBoss",
      "ReadyCamera",
      "JumpPlatform",
      "UpdateUIGamePlay",
      "UpdateCoin",
      "RePlay",
      "PlayerReady",
      "ShowRate",
      "ChangeUI",
      "BackHome",
      "OnFightBoss",
      "OnHeroHit",
      "TabToStart",
      "BossHit",
      "BossHpPercent",
      "HeroHpPercent",
      "UpdateDataHero",
      "ShakeCamera",
      "TutTabToAttack",
      "TutJumpBack",
      "TutSlide",
      "TutJump",
      "TutTouchLeft",
      "TutTouchRight",
  };
  // A negative id wraps to a huge index and so fails the bound check.
  const auto index = static_cast<std::size_t>(id);
  if (index < kNames.size()) return std::string(kNames[index]);
  return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace game
