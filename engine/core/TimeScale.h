#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One held reason for a time scale other than 1: a freeze, a slow motion, a hit-stop.
struct TimeHold {
  std::string reason;
  float scale = 1.0f;
  int rank = 0;        // higher ranks win
  double until = -1.0;  // real time it ends at; below 0, only its own release ends it
  long order = 0;      // when it was taken: within a rank the latest wins
};

// The one owner of Time::timeScale. Whoever wants the game slower or stopped takes a hold under
// its own reason; the scale is that of the highest-ranked hold (the latest one within a rank), or
// 1 with none. A hold ends only by its own release, or by its own real-time length, so a slow
// motion that ends cannot undo a pause taken meanwhile. The holds travel with the clock
// (Time::State), so a world made aside keeps its own.
class TimeScale {
 public:
  // Takes or renews the hold `reason`; with `realSeconds` > 0 it ends by itself that much real
  // time from now.
  static void Hold(std::string_view reason, float scale, int rank, float realSeconds = 0.0f);
  static void Release(std::string_view reason);
  // Releases every hold whose reason starts with `prefix` (a family, as one level's effects).
  static void ReleaseAll(std::string_view prefix);
  static bool Held(std::string_view reason);
  // The winning reason, empty with none.
  static std::string_view Winner();
  // Ends the holds whose time is up; the world calls it as each frame begins.
  static void Tick();
  static void Clear();

  static const std::vector<TimeHold>& holds();
  static void SetHolds(std::vector<TimeHold> holds);

 private:
  static void Apply();
};

}  // namespace engine
