/*
 * Stretches the object over its parent, then trims it by the device's insets divided by the canvas
 * scale.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace engine {

void SafeArea::Apply() {
  RectLayout* rect = GetBehaviour<RectLayout>();
  const Canvas* canvas = gameObject().GetBehaviourInParent<Canvas>();
  if (rect == nullptr || canvas == nullptr || canvas->scaleFactor() <= 0.0f) return;
  const glm::vec4 in = Device::Current().safeInsets() / canvas->scaleFactor();  // l, t, r, b
  rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  rect->pivot = glm::vec2(0.5f);
  rect->sizeDelta = {-(in.x + in.z), -(in.y + in.w)};
  // Shifts the centre by half the inset difference: top 100 and bottom 40 give height -140, offset
  // -30.
  rect->SetAnchoredPosition({(in.x - in.z) * 0.5f, (in.w - in.y) * 0.5f});
}

}  // namespace engine
