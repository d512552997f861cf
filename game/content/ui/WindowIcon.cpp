/*
 * Paints a square RGBA icon pixel by pixel, layering a vertical gradient, a diagonal blade and a
 * hilt, and fades the alpha along the rounded border.
 */
#include "game/content/ui/WindowIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace game::content {

engine::PixelImage BuildWindowIcon(int size) {
  engine::PixelImage image;
  // Sizes below 8, zero and negatives included, are raised to 8, so the buffer is never empty.
  size = std::max(size, 8);
  image.width = size;
  image.height = size;
  // Zero filling leaves the pixels skipped outside the corners fully transparent.
  image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
  const float s = static_cast<float>(size);
  const float radius = s * 0.2f;
  const glm::vec3 top(58.0f, 72.0f, 160.0f), bottom(28.0f, 30.0f, 72.0f);
  const glm::vec3 gold(255.0f, 206.0f, 48.0f), edge(255.0f, 246.0f, 200.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Rounded square: distance outside the inner rectangle, against the corner radius.
      const glm::vec2 q = glm::max(glm::abs(p - glm::vec2(s * 0.5f)) - glm::vec2(s * 0.5f - radius),
                                   glm::vec2(0.0f));
      // Gives the border a one-pixel soft edge: with a radius of 20, a distance of 19.5 is opaque,
      // 20 is half covered and 20.5 is clear.
      const float coverage = std::clamp(radius - glm::length(q) + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      glm::vec3 color = glm::mix(top, bottom, p.y / s);
      // The blade: a band along the diagonal from bottom-left to top-right, with a bright edge.
      const float across = (p.x + p.y - s) / std::sqrt(2.0f);
      const float along = (p.x - p.y) / std::sqrt(2.0f);
      if (std::abs(along) < s * 0.36f) {
        if (std::abs(across) < s * 0.07f) color = gold;
        if (across > s * 0.03f && across < s * 0.07f) color = edge;
      }
      // The hilt across the blade's lower end.
      if (std::abs(along + s * 0.3f) < s * 0.04f && std::abs(across) < s * 0.16f) color = gold;
      uint8_t* out = &image.pixels[(static_cast<size_t>(y) * size + x) * 4];
      out[0] = static_cast<uint8_t>(color.r);
      out[1] = static_cast<uint8_t>(color.g);
      out[2] = static_cast<uint8_t>(color.b);
      out[3] = static_cast<uint8_t>(255.0f * coverage);
    }
  }
  return image;
}

}  // namespace game::content
