#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// The press look of a game button: a press shrinks it by 0.05 and sinks it 5 units, the release
// restores it, and the click plays the common click sound or the button's own. A tap therefore
// gives shrink and sink, restore, sound (the UI delivers the up before the click).
class UIButtonCustom : public engine::Behaviour,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler {
 public:
  static constexpr float kPressShrink = 0.05f;
  static constexpr float kPressSink = 5.0f;

  engine::Ref<engine::Button> btn;  // the button of the same object when left empty
  float localSacleXOrinignal = 1.0f;
  bool bDown = false;
  engine::AudioClipPtr customAudio;  // none: the common click sound

  void Awake() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void ResetDown();

 private:
  bool Pressable() const;
};

}  // namespace game
