/*
 * Turns successive steady-clock readings into frame lengths, unless a fixed step bypasses the
 * clock.
 */
#include "engine/core/FrameClock.h"

#include <algorithm>

namespace engine {

float FrameClock::Next() {
  if (fixed()) return step_;
  const auto now = std::chrono::steady_clock::now();
  // The first call has no earlier reading to subtract.
  if (!started_) {
    started_ = true;
    last_ = now;
    return 1.0f / 60.0f;
  }
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return std::clamp(dt, 0.0f, maxDelta_);
}

}  // namespace engine
