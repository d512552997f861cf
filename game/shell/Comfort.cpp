/*
 * Turns stored integers into the player's comfort settings. Vibrate reads its setting on each
 * call, while a new game speed reaches the engine through ApplyGameSpeed.
 */
#include "game/shell/Comfort.h"

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/KeySave.h"

namespace game {

bool Comfort::Vibration() {
  return engine::SettingsStore::Current().GetInt(KeySave::Vibration, 1) != 0;
}

bool Comfort::ReducedMotion() {
  return engine::SettingsStore::Current().GetInt(KeySave::ReducedMotion, 0) != 0;
}

int Comfort::GameSpeed() {
  const int speed = engine::SettingsStore::Current().GetInt(KeySave::GameSpeed, kNormalSpeed);
  return speed == kSlowSpeed ? kSlowSpeed : kNormalSpeed;
}

void Comfort::Vibrate() {
  if (Vibration()) engine::Device::Current().Vibrate();
}

void Comfort::ApplyGameSpeed() {
  // A stored 80 becomes 0.8, and a stored 90 becomes 1.0.
  engine::Time::speedFactor = static_cast<float>(GameSpeed()) / 100.0f;
}

}  // namespace game
