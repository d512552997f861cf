#include "game/shell/FirstPlayData.h"

#include <string>

#include "engine/platform/SettingsStore.h"
#include "game/shell/KeySave.h"

namespace game {

void SetFirstPlayData(engine::SettingsStore& store) {
  if (store.GetInt(KeySave::FirstPlay, 0) == 0) {
    // A flag that reads as unset beside saved progress is a damaged file, not a new player.
    auto setIntIfAbsent = [&store](const std::string& key, int value) {
      if (!store.HasKey(key)) store.SetInt(key, value);
    };
    auto setFloatIfAbsent = [&store](const std::string& key, float value) {
      if (!store.HasKey(key)) store.SetFloat(key, value);
    };
    setFloatIfAbsent(KeySave::SoundVolume, 1.0f);
    setFloatIfAbsent(KeySave::MusicVolume, 0.6f);
    store.SetInt(KeySave::FirstPlay, 1);
    setIntIfAbsent(KeySave::CurrentLevel, 1);
    setIntIfAbsent(KeySave::CurrentLevelUI, 1);
  }
  store.Flush();
}

}  // namespace game
