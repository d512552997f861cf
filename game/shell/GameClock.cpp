/*
 * Passes the game's named reasons on to the engine's time scale, which keeps all the state; the
 * name is the key that ties Hold, Release and Held together.
 */
#include "game/shell/GameClock.h"

#include <string_view>

#include "engine/core/TimeScale.h"
#include "game/services/SocialEventLogger.h"

namespace game {

static_assert(std::string_view(GameClock::kSocialHide.name) == SocialEventLogger::kHideReason &&
                  GameClock::kSocialHide.rank == SocialEventLogger::kHideRank,
              "the analytics logger holds the time scale under the social hide's name and rank");

void GameClock::Hold(const TimeReason& reason, float scale, float realSeconds) {
  engine::TimeScale::Hold(reason.name, scale, reason.rank, realSeconds);
}

void GameClock::Release(const TimeReason& reason) {
  engine::TimeScale::Release(reason.name);
}

bool GameClock::Held(const TimeReason& reason) {
  return engine::TimeScale::Held(reason.name);
}

void GameClock::EndLevel() {
  // Clears "level/strike" and the like by their prefix, while "pause" and "social hide" stay held.
  engine::TimeScale::ReleaseAll(kLevelPrefix);
}

}  // namespace game
