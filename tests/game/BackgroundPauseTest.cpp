/*
 * Checks what happens to a run and its music when the app loses focus and comes back. The tests
 * switch the application's paused state on the world, step real time, and compare the game clock,
 * the panels under the HUD and the music sources. Losing focus stops all three at once, while
 * regaining it resumes nothing: the player has to continue by hand.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/audio/MusicManager.h"
#include "game/shell/KeySave.h"
#include "HudSceneFixture.h"

namespace game {
namespace {

class BackgroundPauseTest : public testing::HudSceneFixture {
 protected:
  // The scene with its music, tutorial done, so the pause button comes up in a run.
  void OpenWithMusic() {
    // Stored before the scene loads, and the scene and its levels are registered before the load
    // asks for them by name.
    store.SetInt(KeySave::IsDoneTutorial, 1);
    GamePlayScene::Config config;
    GamePlayScene::Register(world, config);
    RegisterStandInLevels();
    world.LoadSceneNow(GamePlayScene::kName);
    StepSeconds(0.7f);
  }
  void StartRun() {
    hud().TabToStart();
    StepSeconds(4.2f);
    // A failed ASSERT in a helper returns from the helper only, so the calling test would still go
    // on.
    ASSERT_TRUE(hud().BtnPause->gameObject().activeInHierarchy());
  }
  // One paused source is enough for true, so a false result means that none of them is paused.
  // Empty slots are skipped.
  bool MusicPaused() {
    bool any = false;
    for (const auto& source : MusicManager::instance->audioBG) {
      if (source && source->isPaused()) any = true;
    }
    return any;
  }
  void Continue() {
    // The pause panel must be open, since the button is looked up by name and used without a
    // check.
    hud().transform().FindDeep("BtnContinue")->gameObject().GetBehaviour<engine::Button>()->Click();
    Step();
  }
};

TEST_F(BackgroundPauseTest, AFocusLossPausesTheRunAndItStaysPausedUntilContinue) {
  OpenWithMusic();
  StartRun();
  ASSERT_TRUE(MusicManager::instance);

  world.SetApplicationPaused(true);
  Step();
  EXPECT_EQ(CountUnderHud("PanelPause"), 1);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(MusicPaused());
  // This is scaled time, so at scale 0 the frames add nothing to it and the comparisons can be
  // exact.
  const auto frozen = engine::Time::time;
  StepSeconds(1.0f);
  EXPECT_EQ(engine::Time::time, frozen);

  world.SetApplicationPaused(false);
  StepSeconds(1.0f);
  EXPECT_EQ(engine::Time::time, frozen) << "coming back does not resume the run";
  EXPECT_EQ(CountUnderHud("PanelPause"), 1);
  EXPECT_TRUE(MusicPaused());

  world.SetApplicationPaused(true);  // away again: still one panel
  world.SetApplicationPaused(false);
  Step();
  EXPECT_EQ(CountUnderHud("PanelPause"), 1);

  Continue();
  StepSeconds(0.5f);
  EXPECT_EQ(CountUnderHud("PanelPause"), 0);
  EXPECT_EQ(engine::Time::time, frozen) << "the countdown first";
  // The music comes back on the continue itself, while the game clock still waits for the
  // countdown.
  EXPECT_FALSE(MusicPaused());
  // Half a second has already been stepped, so a full countdown more ends safely past it.
  StepSeconds(UIGamePlay::kCountdownFrom * UIGamePlay::kCountdownStep);
  EXPECT_GT(engine::Time::time, frozen);
}

// Where there is no pause panel to open (before play, over another panel) the app going away
// still freezes the game, under the card that a tap continues.
TEST_F(BackgroundPauseTest, BeforePlayAndOverOpenPanelsTheCardFreezesTheGameUntilATap) {
  OpenWithMusic();
  world.SetApplicationPaused(true);
  Step();
  EXPECT_EQ(CountUnderHud("PanelPause"), 0) << "before play";
  EXPECT_EQ(CountUnderHud("PanelPauseCard"), 1);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(MusicPaused());
  world.SetApplicationPaused(false);
  StepSeconds(1.0f);
  EXPECT_EQ(engine::Time::timeScale, 0.0f) << "until the player acts";
  // The card itself takes the tap, whereas the pause panel has a button for it.
  Tap(hud().transform().FindDeep("PanelPauseCard")->gameObject());
  Step();
  EXPECT_EQ(CountUnderHud("PanelPauseCard"), 0);
  EXPECT_EQ(engine::Time::timeScale, 1.0f) << "no countdown before play";
  EXPECT_FALSE(MusicPaused());

  StartRun();
  hud().ShowSetting();
  Step();
  // The settings panel is open over a run here, so the card has to do the freezing and must leave
  // that panel in place.
  world.SetApplicationPaused(true);
  Step();
  EXPECT_EQ(CountUnderHud("PanelPause"), 0) << "a panel is already up";
  EXPECT_EQ(CountUnderHud("PanelSetting"), 1);
  EXPECT_EQ(CountUnderHud("PanelPauseCard"), 1);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

}  // namespace
}  // namespace game
