/*
 * Checks that progress and settings reach the save file at the moment they change. A table of
 * actions runs in one scene, in order, each continuing from the state the one before left; the
 * file is reopened before and after each action and the two readings compared. The listed keys
 * must differ between the readings, and the whole file must match the store in memory.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeySave.h"
#include "game/ui/CellLevelView.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelSetting.h"
#include "game/ui/PanelWin.h"
#include "game/ui/ScrollerLevelController.h"

namespace game {
namespace {

// The panels' changes to the progress and the settings, each read back from the file right
// after it is made, as a game restarted at that moment (after a crash or a kill) would read it.
class ProgressOnDiskTest : public testing::PanelFixture {
 protected:
  void SetGold(int gold) {
    store.SetInt(KeySave::Gold, gold);
    GoldManager::GetGold();
  }
  // A level won with `gold` picked up, its panel open.
  void Win(int gold) {
    host().GoldHasGot = gold;
    Post(EventID::Win);
    StepSeconds(3.6f);
    ASSERT_NE(Find<PanelWin>(), nullptr);
  }
};

TEST_F(ProgressOnDiskTest, EveryChangeIsInTheFileTheMomentItIsMade) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> changes;  // keys whose value on disk must be new
  };
  // The actions capture by reference and run after OpenScene, though the table is built before it.
  // Their order matters: the continuation row waits on the reward paid in the row above, and the
  // last row needs the levels passed before it.
  const Case cases[] = {
      {"an attack upgrade bought",
       [&] {
         SetGold(500);
         Tap("BtnUpgradeAtk");
       },
       {KeySave::Gold, KeySave::LevelUpgradeAtk}},
      {"the music slider of the settings panel",
       [&] {
         hud().ShowSetting();
         StepSeconds(0.5f);
         // Has to differ from the value in force (0.6 by default), or the key would read as
         // unchanged.
         Find<PanelSetting>()->sliderMusic->SetValue(0.2f);
         Tap("BtnExit");
       },
       {KeySave::MusicVolume}},
      {"the sound slider of the pause panel",
       [&] {
         hud().ShowPause();
         StepSeconds(0.5f);
         Find<PanelPause>()->sliderSound->SetValue(0.3f);
         Find<PanelPause>()->Continue();
         Step();
       },
       {KeySave::SoundVolume}},
      {"the win's doubled reward",
       [&] {
         Win(40);
         Tap("BtnGetX2");
         ads->WatchToTheEnd();
       },
       {KeySave::Gold}},
      {"the win's continuation after the reward",
       [&] { StepSeconds(1.6f); },
       {KeySave::CurrentLevel, KeySave::CurrentLevelUI}},
      {"no thanks on the win of the last authored level",
       [&] {
         StepSeconds(1.0f);
         store.SetInt(KeySave::CurrentLevel, host().maxLevelNumber);
         store.SetInt(KeySave::CurrentLevelUI, host().maxLevelNumber);
         Win(10);
         StepSeconds(2.1f);
         Tap("BtnNoThank");
       },
       {KeySave::CurrentLevelUI, KeySave::ListLevel}},
      {"a passed level picked from the list",
       [&] {
         hud().UIBeforePlay->SetActive(false);  // shown afresh, with the levels now passed
         hud().UIBeforePlay->SetActive(true);
         StepSeconds(1.5f);
         ScrollerLevelController& list = *Find<ScrollerLevelController>();
         // A recycling list has cells just for the rows near its view, so row 1 is scrolled to and
         // a frame stepped before its cell is asked for.
         list.scroller->JumpToDataIndex(1);
         Step();
         engine::SceneObject* cell = list.scroller->GetActiveCell(1);
         ASSERT_NE(cell, nullptr);
         Tap(cell->GetBehaviour<CellLevelView>()->thisButton->gameObject());
       },
       {KeySave::LevelChoose, KeySave::LevelChooseUI}},
  };
  OpenScene();
  for (const Case& c : cases) {
    const auto before = saved.Reopened();
    c.act();
    const auto after = saved.Reopened();
    for (const std::string& key : c.changes) {
      // A null value marks a key not in the file yet, so a key written for the first time counts
      // as changed.
      const nlohmann::json absent;
      EXPECT_NE(after->values().value(key, absent), before->values().value(key, absent))
          << c.what << ": " << key << " did not reach the file";
    }
    // Also catches a key that the row does not list but that changed in memory without being
    // saved.
    EXPECT_EQ(after->values(), store.values()) << c.what << ": the file lags the game";
  }
  EXPECT_TRUE(GameStatus::isChooseLevel) << "the last row played the level it picked";
}

}  // namespace
}  // namespace game
