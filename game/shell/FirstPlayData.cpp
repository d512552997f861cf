#include "game/shell/FirstPlayData.h"

#include "engine/platform/SettingsStore.h"
#include "game/shell/KeySave.h"

namespace game {

void SetFirstPlayData(engine::SettingsStore& store) {
  if (store.GetInt(KeySave::FirstPlay, 0) == 0) {
    store.SetFloat(KeySave::SoundVolume, 1.0f);
    store.SetFloat(KeySave::MusicVolume, 0.6f);
    store.SetInt(KeySave::FirstPlay, 1);
    store.SetInt(KeySave::CurrentLevel, 1);
    store.SetInt(KeySave::CurrentLevelUI, 1);
  }
  store.Flush();
}

}  // namespace game
