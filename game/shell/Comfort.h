#pragma once

namespace game {

// The player's comfort choices from the settings panel, read from the store each time so a change
// takes effect at once. Every one defaults to the game as it plays without them.
struct Comfort {
  static constexpr int kNormalSpeed = 100;
  static constexpr int kSlowSpeed = 80;
  static constexpr float kReducedShake = 0.25f;
  static constexpr float kReducedFlash = 0.5f;

  static bool Vibration();
  static bool ReducedMotion();
  // 100 or 80; any other stored value plays at 100.
  static int GameSpeed();

  // The device vibrates unless the player turned vibration off.
  static void Vibrate();
  // Sets the engine's speed factor from the stored game speed.
  static void ApplyGameSpeed();
  // Multipliers for camera shakes and the hit flash.
  static float ShakeScale() { return ReducedMotion() ? kReducedShake : 1.0f; }
  static float FlashScale() { return ReducedMotion() ? kReducedFlash : 1.0f; }
};

}  // namespace game
