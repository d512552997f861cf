#pragma once

#include <vector>

#include "game/content/level/LevelData.h"

namespace game {

class LevelManager;
class PlayerParrent;

// The bot's road fight: it watches the enemies on the road, as a player watches the screen, taps
// to strike the one coming up in its lane, and keeps out of a lane where an enemy is too close to
// strike in time.
class BotFight {
 public:
  // An enemy as the player sees it.
  struct Foe {
    float x = 0.0f;
    float z = 0.0f;
    bool running = false;
  };
  // The hero as the player sees it; `ready` when a tap now would strike (alive, in control, the
  // last swing over, not riding a jump point).
  struct Hero {
    float x = 0.0f;
    float z = 0.0f;
    bool ready = false;
  };

  // A tap strikes an enemy up to this far ahead (the forward sensor's reach, less the depth of
  // an enemy's body) and dashes to it when it is beyond 2.
  static constexpr float kStrikeReach = 5.8f;
  static constexpr float kSameLane = 0.7f;

  // The living enemies the level copy's spawner keeps (nothing while it is inactive).
  static std::vector<Foe> See(const LevelManager* spawner);
  static Hero Look(const PlayerParrent& hero);

  // Whether to tap now.
  static bool ShouldStrike(const Hero& hero, const std::vector<Foe>& foes);
  // Whether a lane change into `lane` now keeps clear of the enemies there.
  static bool LaneOpen(const Hero& hero, int lane, const std::vector<Foe>& foes);
  // Whether an enemy is coming up in `lane`, to be struck there.
  static bool Engaged(const Hero& hero, int lane, const std::vector<Foe>& foes);
  // Enemies pay gold: -1 or +1 to move into the next lane toward one coming up there when the way
  // is clear of obstacles, 0 to stay.
  static int Hunt(const LevelData& level, const Hero& hero, int lane, const std::vector<Foe>& foes);
  // A lane change the bot would make for its own sake (`wanted` -1, 0 or +1, never a dodge),
  // given way to the fight: stay for an enemy coming up in this lane, go for one in the next,
  // keep out of a lane where one is too close. Returns the change to make.
  static int Steer(const LevelData& level, const Hero& hero, int lane, int wanted,
                   const std::vector<Foe>& foes);
};

}  // namespace game
