/*
 * Draws the player's place in a group of five levels from the stored current level. At level 0 or
 * below the bar is emptied and the points are left as they were.
 */
#include "game/ui/LevelBar.h"

#include <string>

#include "engine/platform/SettingsStore.h"
#include "game/shell/KeySave.h"

namespace game {

void LevelBar::SetPoint(int point, int level, int look) {
  const auto i = static_cast<size_t>(point);
  if (txtLvPoint[i]) txtLvPoint[i]->text = std::to_string(level);
  if (imgLvPoint[i]) imgLvPoint[i]->sprite = sprLevel[static_cast<size_t>(look)];
}

void LevelBar::SetLevelBar() {
  const int current = engine::SettingsStore::Current().GetInt(KeySave::CurrentLevelUI, 0);
  const int k = current % 5;
  if (current <= 0) {
    if (imgFillLevel) imgFillLevel->fillAmount = 0.0f;
    return;
  }
  if (k == 0) {
    // At a fifth level such as 10 the bar is full and points 6 to 9 are all passed.
    if (imgFillLevel) imgFillLevel->fillAmount = 1.0f;
    for (int p = 0; p < 4; ++p) SetPoint(p, current - 4 + p, 0);
    return;
  }
  // Level 13 gives k = 3: fill 0.5, points 11 and 12 passed, 13 current, 14 ahead.
  if (imgFillLevel) imgFillLevel->fillAmount = static_cast<float>(k - 1) * 0.25f;
  for (int p = 0; p < 4; ++p) {
    const int level = current - (k - 1) + p;
    SetPoint(p, level, p < k - 1 ? 0 : p == k - 1 ? 1 : 2);
  }
}

}  // namespace game
