#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectLayout.h"

namespace engine {

// Colour from 8-bit channels, as artists write them.
glm::vec4 Rgba8(int r, int g, int b, int a = 255);

// Something the UI draws into the object's rectangle: the base of Image and Text. A graphic
// with `raycastTarget` set catches pointers (even when fully transparent, so an invisible
// image makes a touch area).
class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  // Multiplies `color`; owned by widgets such as a button's pressed and disabled looks.
  glm::vec4 tint{1.0f};

  glm::vec4 finalColor() const { return color * tint; }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // Appends this frame's quads for the laid-out rectangle.
  virtual void Emit(const RectState& state, DrawList2D& out) const = 0;
};

}  // namespace engine
