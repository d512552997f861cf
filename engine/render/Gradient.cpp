/*
 * Looks up keyed colours and floats by blending linearly between the two keys around t and holding
 * the end values outside them.
 */
#include "engine/render/Gradient.h"

namespace engine {

namespace {

template <class T>
T EvaluateKeys(const std::vector<std::pair<float, T>>& keys, float t, const T& fallback) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    // Of two keys at the same time, the earlier gives the value at exactly that time and the later
    // starts the next stretch, which makes a hard step.
    if (t > keys[i].first) continue;
    const float span = keys[i].first - keys[i - 1].first;
    const float f = span > 0.0f ? (t - keys[i - 1].first) / span : 1.0f;
    return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
  }
  return keys.back().second;
}

}  // namespace

glm::vec4 ColorGradient::Evaluate(float t) const {
  return EvaluateKeys(keys, t, glm::vec4(1.0f));
}

float FloatCurve::Evaluate(float t) const {
  return EvaluateKeys(keys, t, 1.0f);
}

}  // namespace engine
