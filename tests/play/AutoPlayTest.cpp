#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/HudSceneFixture.h"
#include "game/content/level/LevelFiles.h"
#include "game/enemies/Enemy.h"
#include "game/runner/AutoPlayer.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

struct Posted {
  EventID id;
  double time;
};

// The bot plays each shipped level from the before-play screen, tutorial done, as
// `runner --headless --autoplay --level N --set IsDoneTutorial=1` does.
class AutoPlayTest : public testing::HudSceneFixture, public ::testing::WithParamInterface<int> {
 protected:
  AutoPlayTest() {
    standInLevels = false;
    EventDispatcher::SetPostObserver([this](EventID id, engine::Behaviour*, const std::any&) {
      posted.push_back({id, engine::Time::time});
    });
  }
  ~AutoPlayTest() override {
    EventDispatcher::SetPostObserver(nullptr);
    Enemy::SetObserver(nullptr);
  }

  std::optional<double> First(EventID id) const {
    for (const Posted& p : posted) {
      if (p.id == id) return p.time;
    }
    return std::nullopt;
  }

  int Count(EventID id) const {
    int n = 0;
    for (const Posted& p : posted) n += p.id == id ? 1 : 0;
    return n;
  }

  std::vector<Posted> posted;
  int spawned = 0, struck = 0;
};

TEST_P(AutoPlayTest, ReachesTheBossArenaWithoutDying) {
  store.SetInt(KeySave::IsDoneTutorial, 1);
  Enemy::SetObserver([this](const Enemy&, std::string_view what, int) {
    spawned += what == "spawn";
    struck += what == "die";
  });
  world.GetSystem<AutoPlayer>();
  GamePlayScene::Config config;
  config.loadLevel = GetParam();
  Open(config);
  for (int frame = 0; frame < 150 * 60 && !First(EventID::OnFightBoss); ++frame) {
    Step();
    ASSERT_FALSE(First(EventID::Lose))
        << "died at z " << host().playerParrent->transform().position().z;
  }
  const auto tap = First(EventID::TabToStart);
  const auto ready = First(EventID::ReadyCamera);
  ASSERT_TRUE(tap && ready);
  EXPECT_NEAR(*ready - *tap, 4.05, 1.0 / 60.0 + 1e-6) << "the flight, then the run";
  ASSERT_TRUE(First(EventID::OnFightBoss)) << "the boss arena is reached";
  EXPECT_GT(world.GetSystem<AutoPlayer>().gestures(), 10);
  EXPECT_GT(spawned, 5);
  EXPECT_GE(struck * 2, spawned) << "the bot strikes most of the enemies, as a player would";

  // What the bot did on the way, against what the level file lays out.
  const std::optional<LevelData> level = LoadShippedLevel(GetParam());
  ASSERT_TRUE(level);
  EXPECT_EQ(Count(EventID::JumpPlatform), 2 * static_cast<int>(level->jumpPoints.size()))
      << "every jump point ridden, on and off";
  EXPECT_GE(host().GoldHasGot, 5 * CoinCount(*level) / 4) << "a fair share of the road's coins";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutoPlayTest, ::testing::Values(1, 2, 3, 4, 5));

// At a human's reaction time, with the hero strong enough that only the road can kill: level 8
// ends in lane changes through a jump, level 14 has a hit land mid-swing before a barrier, and
// level 4 at 350 ms needs the next dodge planned while the last swipe is still on its way.
struct Reacting {
  int level;
  int ms;
};

class ReactionPlayTest : public testing::HudSceneFixture,
                         public ::testing::WithParamInterface<Reacting> {
 protected:
  ReactionPlayTest() {
    standInLevels = false;
    EventDispatcher::SetPostObserver([this](EventID id, engine::Behaviour*, const std::any&) {
      if (id == EventID::Lose) lost = true;
      if (id == EventID::OnFightBoss) arrived = true;
    });
  }
  ~ReactionPlayTest() override { EventDispatcher::SetPostObserver(nullptr); }
  bool lost = false, arrived = false;
};

TEST_P(ReactionPlayTest, ReachesTheBossArena) {
  const Reacting c = GetParam();
  store.SetInt(KeySave::IsDoneTutorial, 1);
  for (const std::string* key :
       {&KeySave::LevelUpgradeAtk, &KeySave::LevelUpgradeHp, &KeySave::LevelUpgradeDef}) {
    store.SetInt(*key, 30);
  }
  world.GetSystem<AutoPlayer>().SetReactionDelay(c.ms / 1000.0);
  GamePlayScene::Config config;
  config.loadLevel = c.level;
  Open(config);
  for (int frame = 0; frame < 150 * 60 && !arrived; ++frame) {
    Step();
    ASSERT_FALSE(lost) << "level " << c.level << " at " << c.ms << " ms: died at z "
                       << host().playerParrent->transform().position().z;
  }
  EXPECT_TRUE(arrived);
}

INSTANTIATE_TEST_SUITE_P(HumanReaction, ReactionPlayTest,
                         ::testing::Values(Reacting{8, 300}, Reacting{14, 250}, Reacting{14, 300},
                                           Reacting{4, 350}));

}  // namespace
}  // namespace game
