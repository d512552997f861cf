#include <memory>

#include <gtest/gtest.h>

#include "game/PanelFixture.h"
#include "game/runner/AutoPlayer.h"
#include "game/services/DesktopAdvertService.h"
#include "game/shell/KeySave.h"
#include "game/ui/PanelWin.h"

namespace game {
namespace {

// The bot between runs, over the desktop advert stand-in: a posted win stands in for the boss.
class BotBetweenRunsTest : public testing::PanelFixture {
 protected:
  void OpenWithDesktopAds() {
    video = std::make_shared<DesktopAdvertService>(world);
    video->videoSeconds = 3.0f;
    GamePlayScene::Config config;
    config.advertService = video;
    store.SetInt(KeySave::IsDoneTutorial, 1);
    world.GetSystem<AutoPlayer>();
    Open(config);
  }
  // Runs until `done` or `seconds` of real time have passed.
  template <class Done>
  bool RunUntil(float seconds, Done done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  std::shared_ptr<DesktopAdvertService> video;
};

TEST_F(BotBetweenRunsTest, TakesTheVideoRewardThenSpendsTheGoldOnUpgrades) {
  OpenWithDesktopAds();
  ASSERT_TRUE(RunUntil(5.0f, [&] { return Count(EventID::TabToStart) == 1; }))
      << "nothing to buy with no gold: straight to the run";
  store.SetInt(KeySave::Gold, 150);
  host().GoldHasGot = 150;
  Post(EventID::Win);

  ASSERT_TRUE(RunUntil(6.0f, [&] { return video->isShowing(); })) << "the bot asks for the video";
  EXPECT_FALSE(RunUntil(2.5f, [&] { return !video->isShowing(); }))
      << "and sits through the countdown";
  ASSERT_TRUE(RunUntil(3.0f, [&] { return store.GetInt(KeySave::Gold, 0) != 150; }));
  EXPECT_EQ(store.GetInt(KeySave::Gold, 0), 450) << "three times the level's gold";
  EXPECT_EQ(world.GetSystem<AutoPlayer>().panels().videosWatched(), 1);

  // Back on the before-play screen it buys what it can, cheapest first, then starts again.
  ASSERT_TRUE(RunUntil(8.0f, [&] { return Count(EventID::TabToStart) == 2; }));
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI, 0), 2);
  const int bought = store.GetInt(KeySave::LevelUpgradeAtk, 1) +
                     store.GetInt(KeySave::LevelUpgradeHp, 1) +
                     store.GetInt(KeySave::LevelUpgradeDef, 1) - 3;
  EXPECT_EQ(bought, 4) << "100 + 100 + 100 + 120 of 450";
  EXPECT_EQ(store.GetInt(KeySave::Gold, 0), 30);
  EXPECT_EQ(world.GetSystem<AutoPlayer>().panels().upgradesBought(), 4);
}

class BotWithoutVideoTest : public BotBetweenRunsTest {
 protected:
  // A win without the video: the level's gold stays as it was and the bot goes on.
  void WinWithoutTheVideo() {
    OpenWithDesktopAds();
    ASSERT_TRUE(RunUntil(5.0f, [&] { return Count(EventID::TabToStart) == 1; }));
    store.SetInt(KeySave::Gold, 60);
    host().GoldHasGot = 60;
    Post(EventID::Win);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return Count(EventID::BackHome) == 1; }));
    EXPECT_FALSE(video->isShowing());
    EXPECT_EQ(store.GetInt(KeySave::Gold, 0), 60);
    EXPECT_EQ(world.GetSystem<AutoPlayer>().panels().videosWatched(), 0);
  }
};

TEST_F(BotWithoutVideoTest, WithNoNetworkItGoesOnWithoutTheVideo) {
  device.internet = false;
  WinWithoutTheVideo();
}

TEST_F(BotWithoutVideoTest, APlayerWhoNeverWatchesTurnsAReadyVideoDown) {
  world.GetSystem<AutoPlayer>().SetTakesVideos(false);
  WinWithoutTheVideo();
  EXPECT_TRUE(video->IsRewardedVideoAvailable()) << "one was ready";
}

}  // namespace
}  // namespace game
