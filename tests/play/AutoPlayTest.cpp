#include <any>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/HudSceneFixture.h"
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
  EXPECT_GT(store.GetInt(KeySave::Gold), 0) << "gold picked up on the way";
  EXPECT_GT(world.GetSystem<AutoPlayer>().gestures(), 10);
  EXPECT_GT(spawned, 5);
  EXPECT_GE(struck * 2, spawned) << "the bot strikes most of the enemies, as a player would";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutoPlayTest, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace game
