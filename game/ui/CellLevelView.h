#pragma once

#include <array>
#include <string>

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
  // Marks: a tick on passed levels, a lock on those ahead (the current one has its own box).
  engine::Ref<engine::SceneObject> imgPassed;
  engine::Ref<engine::SceneObject> imgLocked;

  static constexpr float kShakeSeconds = 0.35f;
  static constexpr const char* kLockedText = "Locked: win level {} first";
  static constexpr const char* kCurrentText = "Your next level: TAP TO START";

  void Start() override;
  void SetData(const ScrollerLevelData& data);
  void OnClickLevel();
  // A tap on a box that cannot be chosen: it shakes and a short notice says why.
  void OnClickLocked();
  // The notice for a box that cannot be chosen, with `current` the level the player is on.
  static std::string RefusalText(int level, int current);
};

}  // namespace game
