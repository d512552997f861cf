#include "game/runner/BotBoss.h"

#include "engine/core/World.h"
#include "game/bosses/AttackSector.h"
#include "game/hero/PlayerParrent.h"

namespace game {

AttackSector* BotBoss::Telegraph() {
  if (!sector_) sector_.Reset(world_.FindObjectOfType<AttackSector>());
  return sector_.get();
}

BotBoss::Action BotBoss::Act(double now, const PlayerParrent& hero) {
  const AttackSector* sector = Telegraph();
  const bool armed = sector != nullptr && sector->armed();
  if (armed && !wasArmed_) armedAt_ = now;
  wasArmed_ = armed;
  if (hero.isTurned || now < busyUntil_) return Action::None;  // a move is under way

  if (armed) {
    if (now - armedAt_ < kReaction) return Action::None;
    const bool ring = sector->AngleAttack >= 360.0f;
    if (sector->CheckIsHavePlayer()) {
      if (ring) {
        busyUntil_ = now + kAfterBack;
        return Action::Back;
      }
      // A roll turns the arena; the hero's side limits which way it may roll.
      busyUntil_ = now + kAfterRoll;
      return hero.currentLocal >= 0 ? Action::RollLeft : Action::RollRight;
    }
    // Out of a ring is only safe while staying out; a wedge turned away leaves room to strike.
    if (ring) return Action::None;
  }
  return hero.isEndAnim ? Action::Tap : Action::None;
}

}  // namespace game
