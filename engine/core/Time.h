#pragma once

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
  static float timeScale;
  // The player's chosen game speed; multiplies whatever the game sets the time scale to.
  static float speedFactor;
  static long frameCount;
  static bool inFixedStep;

  static void Reset();
};

}  // namespace engine
