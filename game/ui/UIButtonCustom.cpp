/*
 * Gives a button its pressed look and click sound. Awake finds the button, records the resting
 * scale and hooks ResetDown to the click. Pointer down and up then shift the object by equal and
 * opposite steps, with bDown pairing them.
 */
#include "game/ui/UIButtonCustom.h"

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "game/audio/SoundManager.h"

namespace game {

void UIButtonCustom::Awake() {
  if (!btn) btn = GetBehaviour<engine::Button>();
  const float x = transform().localScale().x;
  // A scale of 0 at this moment would make a release leave the button invisible, so 1 stands in.
  localSacleXOrinignal = x != 0.0f ? x : 1.0f;
  if (engine::Button* button = btn.get()) {
    button->onClick.AddListener([self = engine::Ref<UIButtonCustom>(this)] {
      if (UIButtonCustom* b = self.get()) b->ResetDown();
    });
  }
  bDown = false;
}

bool UIButtonCustom::Pressable() const {
  const engine::Button* button = btn.get();
  return button != nullptr && button->interactable && button->enabled();
}

void UIButtonCustom::OnPointerDown(const engine::PointerEventData& /*e*/) {
  // A second finger during a press must not sink the button again.
  if (!Pressable() || bDown) return;
  bDown = true;
  // A resting scale of 1 becomes 0.95 on all three axes, taken from x alone.
  const float s = localSacleXOrinignal - kPressShrink;
  transform().SetLocalScale(glm::vec3(s));
  transform().SetLocalPosition(transform().localPosition() - glm::vec3(0.0f, kPressSink, 0.0f));
}

void UIButtonCustom::OnPointerUp(const engine::PointerEventData& /*e*/) {
  // Only a press in progress is undone: a second finger's lift must not raise the button above
  // its resting height.
  if (!Pressable() || !bDown) return;
  bDown = false;
  transform().SetLocalScale(glm::vec3(localSacleXOrinignal));
  transform().SetLocalPosition(transform().localPosition() + glm::vec3(0.0f, kPressSink, 0.0f));
}

void UIButtonCustom::ResetDown() {
  if (SoundManager* sound = SoundManager::instance.get()) {
    if (customAudio) {
      sound->PlayCustomAudio(customAudio);
    } else {
      sound->PlayClickIn();
    }
  }
  bDown = false;
}

}  // namespace game
