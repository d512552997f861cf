#pragma once

#include <optional>

namespace game {

class PlayerParrent;

// The bot's side of the first-play tutorial: it answers each open prompt with the gesture the
// hint shows, after the moment a player takes to read it, and tries again if the answer did not
// take. Outside prompts it says nothing.
class BotTutorial {
 public:
  enum class Gesture { Left, Right, Tap, Up, Down };

  static constexpr double kReadSeconds = 0.6;  // real time: the game is all but frozen
  static constexpr double kRetrySeconds = 1.0;

  // The gesture to make now for the prompt `hero` has open; `now` is real time.
  std::optional<Gesture> Answer(const PlayerParrent& hero, double now);

  // While the tutorial runs in the boss fight the bot does nothing but answer prompts: a stray
  // strike there would move the fight's script on.
  static bool HoldsBack(const PlayerParrent& hero);

  int answers() const { return answers_; }

 private:
  int open_ = 0;  // the open prompts' flags, one bit each
  double openedAt_ = 0.0;
  double answeredAt_ = -1.0;
  int answers_ = 0;
};

}  // namespace game
