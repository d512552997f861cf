/*
 * Builds sprites as plain values and turns an image into at most one draw item. The factories
 * choose a shape and set its colours and params. Emit then combines the sprite with the image's
 * colour, fill and laid-out rectangle, and appends the result to the draw list.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

glm::vec4 Rgba8(int r, int g, int b, int a) {
  return glm::vec4(r, g, b, a) / 255.0f;
}

Sprite Sprite::Solid(glm::vec4 tint) {
  return Sprite{Shape2D::Rect, tint};
}

Sprite Sprite::Rounded(float radius, float shadow, glm::vec4 tint) {
  Sprite s{Shape2D::RoundedRect, tint};
  s.params = {radius, 0.0f, 0.0f, shadow};
  return s;
}

Sprite Sprite::Raised(float radius, float edge, float shadow, glm::vec4 bottomShade,
                      glm::vec4 tint) {
  // The third initializer is `color2`, so the member order in Sprite matters here.
  Sprite s{Shape2D::RoundedRect, tint, bottomShade};
  s.params = {radius, 0.0f, edge, shadow};
  return s;
}

Sprite Sprite::Circle(glm::vec4 tint) {
  return Sprite{Shape2D::Circle, tint};
}

Sprite Sprite::Ring(float thickness, glm::vec4 tint) {
  Sprite s{Shape2D::Ring, tint};
  s.params.x = thickness;
  return s;
}

Sprite Sprite::Star(glm::vec4 tint) {
  return Sprite{Shape2D::Star, tint};
}

Sprite Sprite::Coin(glm::vec4 tint) {
  return Sprite{Shape2D::Coin, tint};
}

Sprite Sprite::Arrow(glm::vec4 tint) {
  return Sprite{Shape2D::Arrow, tint};
}

Sprite Sprite::Hand(glm::vec4 tint) {
  return Sprite{Shape2D::Hand, tint};
}

Sprite Sprite::Gradient(glm::vec4 top, glm::vec4 bottom) {
  Sprite s{Shape2D::Gradient, top};
  s.color2 = bottom;
  return s;
}

void Image::Emit(const RectState& state, DrawList2D& out) const {
  const glm::vec4 c = finalColor() * sprite.tint;
  const bool filled = fillMethod != Fill2D::None;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  // A fill clamped to zero draws nothing, but without a fill method `fillAmount` is ignored.
  if (c.a <= 0.0f || (filled && amount <= 0.0f)) return;

  RectState quad = state;
  if (preserveAspect) {
    const glm::vec2 size = state.size();
    const float side = std::min(size.x, size.y);
    const glm::vec2 centre = (state.min + state.max) * 0.5f;
    // A 300 x 100 rectangle spanning x -150..150 becomes a 100 x 100 square spanning -50..50.
    quad.min = centre - side * 0.5f;
    quad.max = centre + side * 0.5f;
  }
  // Lengths in the sprite's params are canvas units; the shader wants pixels.
  glm::vec4 params = sprite.params;
  // A rounded rectangle's params are all lengths, a gradient's only in x. A ring's thickness is a
  // fraction of its radius and must stay unscaled.
  if (sprite.shape == Shape2D::RoundedRect) params *= state.pixelsPerUnit();
  if (sprite.shape == Shape2D::Gradient) params.x *= state.pixelsPerUnit();
  // Rounded rectangles and circles shade their bottom by color2; for the others it is a colour
  // of its own, tinted like the image.
  const bool shadeFactor = sprite.shape == Shape2D::RoundedRect || sprite.shape == Shape2D::Circle;

  DrawItem2D item;
  const auto corners = quad.WindowCorners();
  for (int i = 0; i < 4; ++i) item.corners[i] = corners[static_cast<size_t>(i)];
  item.uv = sprite.uv;
  item.color = c;
  // finalColor() leaves out `sprite.tint`, so a second colour follows the image's colour and
  // widget tint but not the sprite's own tint.
  item.color2 = shadeFactor ? sprite.color2 : sprite.color2 * finalColor();
  item.sizePx = quad.pixelSize();
  item.params = params;
  item.fill = filled ? fillMethod : Fill2D::None;
  item.fillAmount = filled ? amount : 1.0f;
  item.shape = sprite.shape;
  item.clip = state.clip;
  out.Add(item);
}

}  // namespace engine
