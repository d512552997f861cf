/*
 * Shows one level of the level list and starts it when tapped. SetData compares the level with the
 * stored current one and sets up the cell as passed, current or locked. A passed level goes
 * through OnClickLevel, which stores the choice and posts RePlay; refused clicks go to
 * OnClickLocked, which answers with a notice.
 */
#include "game/ui/CellLevelView.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/IntArrayStore.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"
#include "game/ui/NotiRW.h"
#include "game/ui/PanelBind.h"
#include "game/ui/ScrollerLevelController.h"

namespace game {

void CellLevelView::Start() {
  BindClick(thisButton, *this, &CellLevelView::OnClickLevel);
  if (thisButton) {
    // The listener holds a Ref and tests it, so a click after the cell is gone does nothing.
    thisButton->onRefusedClick.AddListener([self = engine::Ref<CellLevelView>(this)] {
      if (self) self->OnClickLocked();
    });
  }
}

std::string CellLevelView::RefusalText(int level, int current) {
  if (level == current) return kCurrentText;
  std::string text = kLockedText;
  // kLockedText must contain "{}": without it find returns npos and replace throws.
  text.replace(text.find("{}"), 2, std::to_string(current));
  return text;
}

void CellLevelView::OnClickLocked() {
  const int current = engine::SettingsStore::Current().GetInt(KeySave::CurrentLevelUI, 0);
  if (NotiRW* notice = NotiRW::instance.get()) notice->ShowText(RefusalText(thisLevel, current));
  // The current level gets the notice but no shake.
  if (thisLevel == current || !thisButton) return;
  // The box shakes in place; a shake still running is finished first so it never drifts.
  engine::Transform& box = thisButton->transform();
  engine::Tween::Kill(box, true);
  engine::Tween::ShakePosition(box, kShakeSeconds, glm::vec3(8.0f, 0.0f, 0.0f), 14)
      .SetUpdate(engine::UpdateMode::Realtime);
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayClickOut();
}

void CellLevelView::SetData(const ScrollerLevelData& data) {
  const int level = data.LevelNum;
  const int current = engine::SettingsStore::Current().GetInt(KeySave::CurrentLevelUI, 0);
  thisLevel = level;
  if (txtLevel) {
    txtLevel->text = std::to_string(level);
    txtLevel->color = level == current ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f);
  }
  if (imgBox) {
    imgBox->sprite = spritesBox[level == current ? 1 : 0];
    // Every fifth level takes this box even when it is the current one, so level 10 shows sprite 2
    // and never sprite 1.
    if (level > 0 && level % 5 == 0) imgBox->sprite = spritesBox[2];
  }
  // With 7 as the current level, 6 can be played, while 7 and 8 are refused.
  if (thisButton) thisButton->interactable = level < current;
  if (imgPassed) imgPassed->SetActive(level < current);
  if (imgLocked) imgLocked->SetActive(level > current);
}

void CellLevelView::OnClickLevel() {
  // A second tap, on this cell or another, while the first one's level is on its way.
  if (RunPhase::Current().leaving()) return;
  engine::SettingsStore& store = engine::SettingsStore::Current();
  const int authored = GamePlayManager::instance ? GamePlayManager::instance->maxLevelNumber : 0;
  int level = thisLevel;
  if (thisLevel > authored) {
    // Past the authored levels: the template this level was given when it was first reached.
    const std::vector<int> list = IntArrayStore::GetIntArray(KeySave::ListLevel);
    // Levels count from 1 and the list from 0, so level 31 reads element 30.
    const auto at = static_cast<size_t>(thisLevel - 1);
    if (at >= list.size()) {
      engine::Log::Error("ListLevel has no template for level " + std::to_string(thisLevel));
      return;
    }
    level = list[at];
  }
  // Set only after the template is known, so the error return above leaves the mode and the stored
  // choice unchanged.
  GameStatus::isChooseLevel = true;
  store.SetInt(KeySave::LevelChoose, level);
  // LevelChoose holds the template and LevelChooseUI the number on the cell; they differ when the
  // list maps level 31 to template 12, for example.
  store.SetInt(KeySave::LevelChooseUI, thisLevel);
  store.Flush();
  EventDispatcherExtension::PostEvent(*this, EventID::RePlay);
}

}  // namespace game
