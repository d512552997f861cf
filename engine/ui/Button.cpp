/*
 * Turns pointer events into a pressed flag and click callbacks, while LateUpdate moves the
 * graphic's tint toward whatever goalTint picks from that flag and interactable. Enabling and
 * disabling both clear the flag and set the tint at once, without a fade.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetBehaviour<Graphic>();
}

void Button::OnEnable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = goalTint();
}

void Button::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = goalTint();
}

glm::vec4 Button::goalTint() const {
  if (!interactable) return disabledTint;
  return pressed_ ? pressedTint : normalTint;
}

void Button::LateUpdate() {
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  const glm::vec4 goal = goalTint();
  if (fadeSeconds <= 0.0f) {
    g->tint = goal;
    return;
  }
  // Linear, so the fade ends exactly on the goal.
  const float step = Time::unscaledDeltaTime / fadeSeconds;
  // fadeSeconds is the time for a full 0 to 1 change: at 0.08 with a 0.016 s frame, step is 0.2,
  // so a channel going from 1.0 to 0.6 takes about two frames.
  for (int i = 0; i < 4; ++i) {
    g->tint[i] += std::clamp(goal[i] - g->tint[i], -step, step);
  }
}

void Button::Click() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& /*e*/) {
  if (interactable) pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData& /*e*/) {
  pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.dragging) return;
  if (!interactable && isActiveAndEnabled()) {
    onRefusedClick.Invoke();
    return;
  }
  Click();
}

}  // namespace engine
