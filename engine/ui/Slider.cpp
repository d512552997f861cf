/*
 * Turns a pointer position into a value between 0 and 1, stores it clamped, and moves the fill and
 * handle anchors to match.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void Slider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compares clamped values, so dragging on past an end stays silent.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = std::clamp(value, 0.0f, 1.0f);
  UpdateVisuals();
}

float Slider::ValueAt(glm::vec2 window) const {
  const RectState state = LayoutOf(gameObject());
  const float lo = state.min.x + handleInset;
  const float width = state.size().x - 2.0f * handleInset;
  // With no usable track the value stays put, which also avoids dividing by zero.
  if (width <= 0.0f) return value_;
  return std::clamp((state.ToLocal(window).x - lo) / width, 0.0f, 1.0f);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  if (interactable) SetValue(ValueAt(e.position));
}

void Slider::OnPointerMove(const PointerEventData& e) {
  if (interactable) SetValue(ValueAt(e.position));
}

void Slider::UpdateVisuals() {
  if (RectLayout* fill = fillRect.get()) fill->anchorMax.x = value_;
  // Equal min and max anchors move the handle without stretching it.
  if (RectLayout* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = value_;
}

}  // namespace engine
