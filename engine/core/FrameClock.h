#pragma once

#include <chrono>

namespace engine {

// Says how long each frame lasted: a fixed step (tests, headless runs: repeatable) or the real
// clock, clamped so a stall does not become one huge step.
class FrameClock {
 public:
  static FrameClock Fixed(float step) { return FrameClock(step, 0.0f); }
  static FrameClock Realtime(float maxDelta = 0.1f) { return FrameClock(0.0f, maxDelta); }

  bool fixed() const { return step_ > 0.0f; }
  float Next();

 private:
  FrameClock(float step, float maxDelta) : step_(step), maxDelta_(maxDelta) {}

  float step_;
  float maxDelta_;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace engine
