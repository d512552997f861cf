#pragma once

#include <vector>

#include "engine/core/TimeScale.h"

namespace engine {

// The frame clock. The world writes it; everything else reads it.
// `time` follows the time scale, `unscaledTime` is real time since start.
class Time {
 public:
  static double time;
  static double unscaledTime;
  static float deltaTime;
  static float unscaledDeltaTime;
  static float fixedDeltaTime;  // 50 Hz
  // Written only through TimeScale, its one owner (tests set it directly).
  static float timeScale;
  // The player's chosen game speed; multiplies whatever the game sets the time scale to.
  static float speedFactor;
  static long frameCount;
  static bool inFixedStep;

  static void Reset();

  // Everything above, kept aside while another world's clock runs.
  struct State {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float speedFactor = 1.0f;
    long frameCount = 0;
    bool inFixedStep = false;
    std::vector<TimeHold> holds;
  };
  static State Save();
  static void Restore(const State& state);
};

}  // namespace engine
