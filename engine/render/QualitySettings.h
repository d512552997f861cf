#pragma once

#include <array>
#include <string>

#include "engine/core/System.h"

namespace engine {

// What one quality level costs: the 3D scene is drawn at `resolutionScale` of the window (the
// 2D layer always at full size), with `msaaSamples` and an optional shadow map. Where the driver
// draws on the processor, a level that asks for samples gets one edge-smoothing pass instead,
// and the scene is drawn at the window's size (scaling it up would cost more than it saves).
struct QualityPreset {
  const char* name;
  float resolutionScale;
  int msaaSamples;  // 0 or 1: none
  bool shadows;
  int shadowMapSize;
  // 1 hard, 4 soft, 9 a smooth 3x3 grid of filtered reads (made of 4); other counts take the
  // nearest of these below.
  int shadowFilterTaps;
};

// Quality levels by index, 0 the best and 6 the cheapest. Headless-safe: choosing a level only
// records it; the renderer reads it every frame.
class QualitySettings : public System {
 public:
  static constexpr int kLevelCount = 7;

  explicit QualitySettings(World& world) : System(world) {}

  static const std::array<QualityPreset, kLevelCount>& Presets();

  // Out-of-range levels clamp. Ignored while a level is forced.
  void SetQualityLevel(int level);
  // Pins a level whatever is asked later (checks and benchmarks); a negative level unpins.
  void ForceLevel(int level);
  bool isForced() const { return forced_; }
  int qualityLevel() const { return level_; }
  const QualityPreset& preset() const { return Presets()[level_]; }

 private:
  int level_ = 0;
  bool forced_ = false;
};

}  // namespace engine
