#pragma once

namespace game {

// One reason the game's clock runs slower or stops, and its rank: of the reasons held at once,
// the highest rank sets the time scale (engine::TimeScale keeps them).
struct TimeReason {
  const char* name;
  int rank;
};

// Every reason the game changes the time scale, and which wins. A pause is undone only by its
// own continue, whatever slow motion ends meanwhile; a slow motion taken during a pause shows
// once the pause ends, for what is left of its real time.
struct GameClock {
  static constexpr TimeReason kPause{"pause", 60};
  // The social service's overlay hides the game (the analytics logger takes it, under this name).
  static constexpr TimeReason kSocialHide{"social hide", 50};
  // A level's own reasons share this prefix: they end with the level copy that took them.
  static constexpr const char* kLevelPrefix = "level/";
  static constexpr TimeReason kTutorialPrompt{"level/tutorial prompt", 40};
  static constexpr TimeReason kDeathHitStop{"level/death hit-stop", 30};
  static constexpr TimeReason kBossDeath{"level/boss death", 20};
  static constexpr TimeReason kStrike{"level/strike", 10};

  // With `realSeconds` > 0 the hold ends by itself after that much real time.
  static void Hold(const TimeReason& reason, float scale, float realSeconds = 0.0f);
  static void Release(const TimeReason& reason);
  static bool Held(const TimeReason& reason);
  // The level copy is going: its slow motions, hit-stop and tutorial freeze go with it.
  static void EndLevel();
};

}  // namespace game
