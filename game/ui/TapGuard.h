#pragma once

#include "engine/core/Time.h"

namespace game {

// Lets a button that may be pressed again act at most once per kSeconds of real time: a double
// tap, or taps of several fingers in one frame, act once. A press that did nothing (refused)
// need not count: Ready asks, Acted marks.
class TapGuard {
 public:
  static constexpr float kSeconds = 0.35f;

  bool Ready() const { return last_ < 0.0 || engine::Time::unscaledTime - last_ >= kSeconds; }
  void Acted() { last_ = engine::Time::unscaledTime; }
  // Ready, and counted as acting.
  bool Allow() {
    if (!Ready()) return false;
    Acted();
    return true;
  }

 private:
  double last_ = -1.0;
};

}  // namespace game
