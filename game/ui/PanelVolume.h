#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace game {

// The music and sound sliders the pause and settings panels share. Every movement writes the
// volume, flushes the store and has that channel's manager apply it at once.
class PanelVolume : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> sliderMusic;
  engine::Ref<engine::Slider> sliderSound;

  void SetValueSlider();
  void SetSliderMusic(float volume);
  void SetSliderSound(float volume);

 protected:
  void SubscribeSliders();
};

}  // namespace game
