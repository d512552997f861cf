#pragma once

#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game {

class AttackSector;
class PlayerParrent;

// The bot's side of the boss fight, as a player plays it: it watches the telegraph on the floor,
// rolls out of a wedge it stands in, jumps back out of a ring, and dashes in to strike while
// nothing threatens. It reacts no sooner than a human would after a telegraph appears.
class BotBoss {
 public:
  // A tap dashes in from behind and strikes from in front, so no up swipe is needed.
  enum class Action { None, RollLeft, RollRight, Back, Tap };

  static constexpr double kReaction = 0.15;  // seconds of real time
  // A move is watched to its end before the next: the arena's turn, the hop back.
  static constexpr double kAfterRoll = 0.55;
  static constexpr double kAfterBack = 0.4;

  explicit BotBoss(engine::World& world) : world_(world) {}

  // What to do now in the fight (`now` in real seconds).
  Action Act(double now, const PlayerParrent& hero);

 private:
  AttackSector* Telegraph();

  engine::World& world_;
  engine::Ref<AttackSector> sector_;
  bool wasArmed_ = false;
  double armedAt_ = 0.0;
  double busyUntil_ = 0.0;
};

}  // namespace game
