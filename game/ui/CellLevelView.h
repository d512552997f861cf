#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

struct ScrollerLevelData;

// One level box of the level list, recycled as the list scrolls: SetData resets its whole look.
// Passed levels can be tapped to replay them; the current level and those ahead cannot.
class CellLevelView : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Image> imgBox;
  // [0] an ordinary box, [1] the current level's, [2] every fifth level's
  std::array<engine::Sprite, 3> spritesBox;
  engine::Ref<engine::Button> thisButton;
  int thisLevel = 0;

  void Start() override;
  void SetData(const ScrollerLevelData& data);
  void OnClickLevel();
};

}  // namespace game
