/*
 * Derives one uniform scale, in window pixels per canvas unit, and from it the canvas size, the
 * point conversions and the root rectangle. Nothing is cached: each call reads the overlay's
 * current screen size, or the reference resolution without an overlay. Window y grows downward and
 * canvas y upward, so conversions flip it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::OnEnable() {
  world().GetSystem<UISystem>().RegisterCanvas(*this);
}

void Canvas::OnDisable() {
  if (UISystem* ui = world().FindSystem<UISystem>()) ui->UnregisterCanvas(*this);
}

glm::vec2 Canvas::windowSize() const {
  const Overlay2D* overlay = world().FindSystem<Overlay2D>();
  const glm::vec2 size = overlay != nullptr ? overlay->screenSize : referenceResolution;
  return glm::max(size, glm::vec2(1.0f));
}

float Canvas::ScaleFor(glm::vec2 window, glm::vec2 reference, CanvasMatch match,
                      glm::vec2 minimumSize) {
  reference = glm::max(reference, glm::vec2(1.0f));
  const glm::vec2 ratio = window / reference;
  switch (match) {
    case CanvasMatch::Width:
      return ratio.x;
    case CanvasMatch::Height:
      return ratio.y;
    case CanvasMatch::ShorterSide: {
      const float expand = std::min(ratio.x, ratio.y);
      if (window.x <= window.y) return expand;
      // For a landscape window of 1920x1080 and a reference of 1080x1920, expand is 0.5625 but
      // shorter is 1, so scale starts at 1. A minimum height of 1200 lowers it to 0.9, and expand
      // stays the floor.
      const float shorter = std::min(window.x, window.y) / std::min(reference.x, reference.y);
      float scale = std::max(expand, shorter);
      if (minimumSize.x > 0.0f) scale = std::min(scale, window.x / minimumSize.x);
      if (minimumSize.y > 0.0f) scale = std::min(scale, window.y / minimumSize.y);
      return std::max(scale, expand);
    }
    case CanvasMatch::Expand:
      break;
  }
  return std::min(ratio.x, ratio.y);
}

float Canvas::scaleFactor() const {
  return ScaleFor(windowSize(), referenceResolution, match, minimumSize);
}

glm::vec2 Canvas::size() const {
  return windowSize() / scaleFactor();
}

glm::vec2 Canvas::WindowToCanvas(glm::vec2 window) const {
  const float s = scaleFactor();
  return {window.x / s, (windowSize().y - window.y) / s};
}

glm::vec2 Canvas::CanvasToWindow(glm::vec2 canvas) const {
  const float s = scaleFactor();
  return {canvas.x * s, windowSize().y - canvas.y * s};
}

RectState Canvas::rootState() const {
  const glm::vec2 window = windowSize();
  const float s = scaleFactor();
  RectState state;
  // The root rectangle is centred on its origin, unlike WindowToCanvas, which measures from the
  // bottom-left corner. Its top edge, max.y, maps to window y 0.
  state.toWindow =
      glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, -s, 0), glm::vec3(window * 0.5f, 1.0f));
  state.max = window / s * 0.5f;
  state.min = -state.max;
  return state;
}

}  // namespace engine
