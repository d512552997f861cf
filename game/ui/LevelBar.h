#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Progress over the current group of five levels: four numbered points for the group's first
// four levels, the bar's end for its fifth, and a fill. Redrawn each time it is shown.
class LevelBar : public engine::Behaviour {
 public:
  std::array<engine::Ref<engine::Text>, 4> txtLvPoint;
  std::array<engine::Ref<engine::Image>, 4> imgLvPoint;
  engine::Ref<engine::Image> imgFillLevel;
  std::array<engine::Sprite, 3> sprLevel;  // [0] passed, [1] current, [2] ahead

  void OnEnable() override { SetLevelBar(); }
  void SetLevelBar();

 private:
  void SetPoint(int point, int level, int look);
};

}  // namespace game
