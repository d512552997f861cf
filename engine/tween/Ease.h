#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves: each maps progress 0..1 to eased progress, 0 at 0 and exactly 1 at 1.
// Back and Elastic overshoot in between.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

float EaseValue(Ease ease, float t);

// "OutQuad", "InOutBounce", ... as in the enum; for authored data.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
