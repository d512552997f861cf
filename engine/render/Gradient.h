#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Piecewise-linear values over 0..1 (a particle's life, a trail's length). With no keys a
// gradient is white and a curve is 1.
struct ColorGradient {
  std::vector<std::pair<float, glm::vec4>> keys;  // sorted by time

  glm::vec4 Evaluate(float t) const;
  static ColorGradient Fade(const glm::vec4& from, const glm::vec4& to) {
    return ColorGradient{{{0.0f, from}, {1.0f, to}}};
  }
};

struct FloatCurve {
  std::vector<std::pair<float, float>> keys;  // sorted by time

  float Evaluate(float t) const;
  static FloatCurve Line(float from, float to) { return FloatCurve{{{0.0f, from}, {1.0f, to}}}; }
};

}  // namespace engine
