#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A horizontal 0..1 slider over its own rectangle: a press jumps the value to the pointer and
// every move while held follows it. The fill's right anchor and the handle's anchors follow the
// value.
class Slider : public Behaviour, public PointerDownHandler, public PointerMoveHandler {
 public:
  bool interactable = true;
  UiEvent<float> onValueChanged;
  Ref<RectLayout> fillRect;
  Ref<RectLayout> handleRect;
  float handleInset = 0.0f;  // canvas units at each end the handle's centre stays clear of

  float value() const { return value_; }
  // Clamps to 0..1; tells the listeners when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value a window point stands for.
  float ValueAt(glm::vec2 window) const;

  void Awake() override { UpdateVisuals(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerMove(const PointerEventData& e) override;

 private:
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace engine
