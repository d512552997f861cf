#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A pressable area. A press and release over the button, without dragging beyond the drag
// threshold, clicks it when it is interactable. Its target graphic (by default the first graphic
// on the object) is tinted while pressed or not interactable.
class Button : public Behaviour,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
 public:
  bool interactable = true;
  UiEvent<> onClick;
  // A tap on the button while it is not interactable, for a "not yet" answer.
  UiEvent<> onRefusedClick;
  Ref<Graphic> targetGraphic;
  glm::vec4 normalTint{1.0f};
  glm::vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
  float fadeSeconds = 0.08f;  // real time

  bool isPressed() const { return pressed_; }
  // Clicks from code (the same checks as a tap).
  void Click();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  glm::vec4 goalTint() const;
  bool pressed_ = false;
};

}  // namespace engine
