#pragma once

#include <glm/glm.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

// What an image shows: one of the shapes the 2D shader draws, with its own colours. Lengths in
// `params` are canvas units (converted to pixels when drawn). RoundedRect: x corner radius,
// y outline width (in a darker shade), z raised bottom edge, w soft shadow drawn outside the
// rectangle; `color2` shades it towards the bottom (a factor on the colour, white for none).
// Circle: `color2` shades it the same way. Ring: x thickness as a fraction of the radius.
// Gradient: `color2` is the bottom colour, x an optional corner radius. Hand: `color2` tints its
// outline.
struct Sprite {
  Shape2D shape = Shape2D::Rect;
  glm::vec4 tint{1.0f};  // multiplied with the image's colour
  glm::vec4 color2{1.0f};
  glm::vec4 params{0.0f};
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};

  static Sprite Solid(glm::vec4 tint = glm::vec4(1.0f));
  static Sprite Rounded(float radius, float shadow = 0.0f, glm::vec4 tint = glm::vec4(1.0f));
  // A pressable-looking rounded rectangle: a darker band `edge` high along its bottom.
  static Sprite Raised(float radius, float edge, float shadow = 0.0f,
                       glm::vec4 bottomShade = glm::vec4(0.85f, 0.85f, 0.85f, 1.0f),
                       glm::vec4 tint = glm::vec4(1.0f));
  static Sprite Circle(glm::vec4 tint = glm::vec4(1.0f));
  static Sprite Ring(float thickness, glm::vec4 tint = glm::vec4(1.0f));  // fraction of radius
  static Sprite Star(glm::vec4 tint = glm::vec4(1.0f));
  static Sprite Coin(glm::vec4 tint = glm::vec4(1.0f));
  static Sprite Arrow(glm::vec4 tint = glm::vec4(1.0f));
  static Sprite Hand(glm::vec4 tint = glm::vec4(1.0f));
  static Sprite Gradient(glm::vec4 top, glm::vec4 bottom);

  bool operator==(const Sprite&) const = default;
};

// A sprite in the rectangle, tinted by `color`, optionally only partly filled (health bars,
// radial timers).
class Image : public Graphic {
 public:
  Sprite sprite;
  Fill2D fillMethod = Fill2D::None;
  float fillAmount = 1.0f;      // 0..1, used when fillMethod is not None
  bool preserveAspect = false;  // fit a square in the rectangle (circles, stars, coins)

  void Emit(const RectState& state, DrawList2D& out) const override;
};

}  // namespace engine
