/*
 * Holds the preset table and keeps the chosen index inside it.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

const std::array<QualityPreset, QualitySettings::kLevelCount>& QualitySettings::Presets() {
  static const std::array<QualityPreset, kLevelCount> presets = {{
      {"Ultra", 1.0f, 2, true, 1024, 9},
      {"Very High", 1.0f, 2, true, 1024, 4},
      {"High", 1.0f, 0, true, 1024, 4},
      {"Medium", 0.9f, 0, true, 1024, 4},
      {"Low", 0.85f, 0, true, 512, 1},
      {"Very Low", 0.75f, 0, false, 0, 0},
      {"Fastest", 0.66f, 0, false, 0, 0},
  }};
  return presets;
}

void QualitySettings::SetQualityLevel(int level) {
  // preset() indexes the table unchecked, so 10 is stored as 6 and -1 as 0.
  if (!forced_) level_ = std::clamp(level, 0, kLevelCount - 1);
}

void QualitySettings::ForceLevel(int level) {
  // Unpinned first, or SetQualityLevel would ignore a second forced level. A negative level ends
  // here and keeps the current one.
  forced_ = false;
  if (level < 0) return;
  SetQualityLevel(level);
  forced_ = true;
}

}  // namespace engine
