/*
 * Answers tutorial prompts with timed gestures. Answer packs the hero's prompt flags into one
 * number and compares it with the last call's, so it must be called regularly to time a prompt
 * from its opening.
 */
#include "game/runner/BotTutorial.h"

#include "game/hero/PlayerParrent.h"

namespace game {
namespace {

int OpenPrompts(const PlayerParrent& hero) {
  return (hero.isTutLeft ? 1 : 0) | (hero.isTutRight ? 2 : 0) | (hero.isTutTab ? 4 : 0) |
         (hero.isTutJump ? 8 : 0) | (hero.isTutSlide ? 16 : 0) | (hero.isTutJumpBack ? 32 : 0);
}

}  // namespace

std::optional<BotTutorial::Gesture> BotTutorial::Answer(const PlayerParrent& hero, double now) {
  const int open = hero.isDoneTutorial ? 0 : OpenPrompts(hero);
  // Any change in the set of prompts restarts both timers. A prompt opened at 10.0 is answered at
  // 10.6 and, if still open, again at 11.6.
  if (open != open_) {
    open_ = open;
    openedAt_ = now;
    answeredAt_ = -1.0;
  }
  if (open == 0 || now - openedAt_ < kReadSeconds) return std::nullopt;
  if (answeredAt_ >= 0.0 && now - answeredAt_ < kRetrySeconds) return std::nullopt;
  answeredAt_ = now;
  ++answers_;
  if (hero.isTutLeft) return Gesture::Left;
  if (hero.isTutRight) return Gesture::Right;
  if (hero.isTutTab) return Gesture::Tap;
  if (hero.isTutJump) return Gesture::Up;
  return Gesture::Down;  // a slide on the road, the jump back in the boss fight
}

bool BotTutorial::HoldsBack(const PlayerParrent& hero) {
  return !hero.isDoneTutorial && hero.isFightWithBoss;
}

}  // namespace game
