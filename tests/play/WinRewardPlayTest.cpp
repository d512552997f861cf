#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/TempFolder.h"
#include "game/PanelFixture.h"
#include "game/runner/AutoPlayer.h"
#include "game/runner/TraceRecorder.h"
#include "game/services/DesktopAdvertService.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

// From a fresh install with the tutorial done, as `runner --autoplay --set IsDoneTutorial=1
// --trace FILE` runs it: the bot wins level 1, takes the video and is paid twice the level's
// gold again, and the trace shows the request and the reward.
class WinRewardPlayTest : public testing::HudSceneFixture {
 protected:
  WinRewardPlayTest() {
    standInLevels = false;
    engine::Device::Install(&device);
  }
  ~WinRewardPlayTest() override { engine::Device::Install(nullptr); }

  engine::FakeDevice device;
};

TEST_F(WinRewardPlayTest, TheBotWinsLevelOneAndTheVideoTriplesTheLevelsGold) {
  const testing_support::TempFolder folder("win-reward");
  const std::filesystem::path path = folder / "trace.jsonl";
  int atWin = -1;
  int atWinOnDisk = -1;
  int levelGold = -1;
  {
    TraceRecorder trace(path.string(), world, store);
    ASSERT_TRUE(trace.ok());
    store.SetInt(KeySave::IsDoneTutorial, 1);
    world.GetSystem<AutoPlayer>();
    Open();
    EventDispatcher::Instance()->RegisterListener(
        EventID::Win, EventCallback([&](engine::Behaviour*, const std::any&) {
          atWin = store.GetInt(KeySave::Gold, 0);
          atWinOnDisk = saved.Reopened()->GetInt(KeySave::Gold, 0);
          levelGold = host().GoldHasGot;
        }));
    for (int frame = 0; frame < 150 * 60 && store.GetInt(KeySave::CurrentLevelUI, 0) < 2; ++frame) {
      Step();
    }
  }
  ASSERT_GT(atWin, 0) << "the boss of level 1 falls";
  ASSERT_EQ(store.GetInt(KeySave::CurrentLevelUI, 0), 2) << "and the win panel moves on";
  // What a game started now would find: each coin, kill and the boss's gold, the video's
  // reward and the next level, each in the file as it happened.
  EXPECT_EQ(atWinOnDisk, atWin);
  {
    const auto onDisk = saved.Reopened();
    EXPECT_EQ(onDisk->GetInt(KeySave::Gold, 0), store.GetInt(KeySave::Gold, 0));
    EXPECT_EQ(onDisk->GetInt(KeySave::CurrentLevel, 0), 2);
    EXPECT_EQ(onDisk->GetInt(KeySave::CurrentLevelUI, 0), 2);
  }

  bool requested = false;
  bool paid = false;
  int afterReward = -1;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json row = nlohmann::json::parse(line);
    if (row["kind"] == "advert" && row["what"] == "request") requested = true;
    if (row["kind"] == "advert" && row["what"] == "paid") paid = true;
    if (paid && afterReward < 0 && row["kind"] == "setting" && row["key"] == "Gold") {
      afterReward = row["value"];
    }
  }
  EXPECT_TRUE(requested);
  EXPECT_TRUE(paid);
  EXPECT_EQ(afterReward, atWin + 2 * levelGold);
  // Gold paid by enemies that run into the hero is not the level's gold; without it the
  // balance is exactly three times what it was at the win.
  const int contactGold = atWin - levelGold;
  EXPECT_EQ(afterReward, 3 * atWin - 2 * contactGold);
  std::printf("gold at the win %d, of it the level's %d, after the video %d\n", atWin, levelGold,
              afterReward);
}

}  // namespace
}  // namespace game
