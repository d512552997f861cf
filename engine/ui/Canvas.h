#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectLayout.h"

namespace engine {

// How the reference resolution is fitted to the window.
enum class CanvasMatch {
  Expand,  // the whole reference area stays visible; the canvas grows along the longer side
  Width,   // the canvas is always the reference width
  Height,  // the canvas is always the reference height
  // In a landscape window, its shorter side against the reference's shorter side, so it reads
  // as large as a portrait one; but the canvas keeps at least `minimumSize` units, so a layout
  // made for the reference still fits. A portrait window gets what Expand gives it.
  ShorterSide,
};

// The root of a screen-space UI tree. Its rectangle is the whole window, measured in canvas
// units: with the default Expand rule the scale is min(window w / 1080, window h / 1920), so a
// 9:16 window shows exactly 1080 x 1920 units, a taller phone gets extra height and a landscape
// desktop window extra width, and nothing authored for the reference area is ever cut off.
// Canvas coordinates: origin bottom-left, y up.
class Canvas : public Behaviour {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  CanvasMatch match = CanvasMatch::Expand;
  glm::vec2 minimumSize{0.0f};  // ShorterSide only: the fewest canvas units along each axis
  int sortOrder = 0;  // canvases draw in ascending order; ties in the order they were enabled

  void OnEnable() override;
  void OnDisable() override;

  glm::vec2 windowSize() const;
  float scaleFactor() const;  // window pixels per canvas unit
  glm::vec2 size() const;     // canvas units
  glm::vec2 WindowToCanvas(glm::vec2 window) const;
  glm::vec2 CanvasToWindow(glm::vec2 canvas) const;
  RectState rootState() const;

  static float ScaleFor(glm::vec2 window, glm::vec2 reference, CanvasMatch match,
                        glm::vec2 minimumSize = glm::vec2(0.0f));
};

}  // namespace engine
