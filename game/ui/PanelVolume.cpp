/*
 * Links the two volume sliders with the settings store and the audio managers. SubscribeSliders
 * hooks the listeners, SetValueSlider shows the stored volumes, and a movement then goes through
 * its SetSlider method to the store and on to the manager. Either slider may be absent.
 */
#include "game/ui/PanelVolume.h"

#include <string>

#include "engine/platform/SettingsStore.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/shell/KeySave.h"

namespace game {

void PanelVolume::SubscribeSliders() {
  // The listeners test this Ref, so a slider event after the panel is gone does nothing.
  const engine::Ref<PanelVolume> self(this);
  if (sliderMusic) {
    sliderMusic->onValueChanged.AddListener([self](float volume) {
      if (self) self->SetSliderMusic(volume);
    });
  }
  if (sliderSound) {
    sliderSound->onValueChanged.AddListener([self](float volume) {
      if (self) self->SetSliderSound(volume);
    });
  }
}

void PanelVolume::SetValueSlider() {
  const engine::SettingsStore& store = engine::SettingsStore::Current();
  // A volume that was never stored shows as 0.
  if (sliderMusic) sliderMusic->SetValue(store.GetFloat(KeySave::MusicVolume, 0.0f));
  if (sliderSound) sliderSound->SetValue(store.GetFloat(KeySave::SoundVolume, 0.0f));
}

void PanelVolume::SetSliderMusic(float volume) {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetFloat(KeySave::MusicVolume, volume);
  store.Flush();
  if (MusicManager* music = MusicManager::instance.get()) music->SetVolume();
}

void PanelVolume::SetSliderSound(float volume) {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetFloat(KeySave::SoundVolume, volume);
  store.Flush();
  if (SoundManager* sound = SoundManager::instance.get()) sound->SetVolume();
}

}  // namespace game
