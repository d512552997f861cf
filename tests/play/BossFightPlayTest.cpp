/*
 * Lets the bot play a shipped level through to the boss's defeat and checks the fight's timing and
 * outcome. An observer logs each posted event on two clocks, while the frame loop samples the boss
 * for its first turn and its telegraphs. The checks after the loop set the two records against
 * each other.
 */
#include <any>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/HudSceneFixture.h"
#include "game/bosses/AttackSector.h"
#include "game/bosses/GolemBoss.h"
#include "game/runner/AutoPlayer.h"
#include "game/runner/BotBoss.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

// The bot fights each shipped level's boss at base upgrades, tutorial done, as
// `runner --headless --autoplay --level N --set IsDoneTutorial=1` does.
class BossFightPlayTest : public testing::HudSceneFixture,
                          public ::testing::WithParamInterface<int> {
 protected:
  BossFightPlayTest() {
    standInLevels = false;
    EventDispatcher::SetPostObserver([this](EventID id, engine::Behaviour*, const std::any&) {
      posted.push_back({id, engine::Time::time, engine::Time::unscaledTime});
    });
  }
  // The observer holds this fixture's pointer, so it is removed before the event list is destroyed
  // and the base class tears down.
  ~BossFightPlayTest() override { EventDispatcher::SetPostObserver(nullptr); }

  struct Posted {
    EventID id;
    double time;
    double real;
  };
  // The bound is strict and compares real time, not game time; the default of -1 lets the first
  // event of that kind through.
  std::optional<Posted> First(EventID id, double after = -1.0) const {
    for (const Posted& p : posted) {
      if (p.id == id && p.real > after) return p;
    }
    return std::nullopt;
  }
  int Count(EventID id) const {
    int n = 0;
    for (const Posted& p : posted) n += p.id == id ? 1 : 0;
    return n;
  }

  std::vector<Posted> posted;
};

TEST_P(BossFightPlayTest, BotWinsTheFightReactingLikeAPlayer) {
  store.SetInt(KeySave::IsDoneTutorial, 1);
  world.GetSystem<AutoPlayer>();
  GamePlayScene::Config config;
  config.loadLevel = GetParam();
  Open(config);

  std::optional<double> firstAttack;
  std::vector<double> armedAt;  // real time each telegraph appeared
  bool wasArmed = false;
  // At 60 frames a second this allows 260 seconds, and it stops on the frame of the first win.
  for (int frame = 0; frame < 260 * 60 && !First(EventID::Win); ++frame) {
    Step();
    ASSERT_FALSE(First(EventID::Lose)) << "the hero died";
    const auto* boss = world.FindObjectOfType<GolemBoss>();
    if (boss == nullptr) continue;
    if (!firstAttack && boss->turn() > 0) firstAttack = engine::Time::time;
    const bool armed = boss->attackSector && boss->attackSector->armed();
    // Only the change from unarmed to armed is logged, so a sector armed for 40 frames in a row
    // gives one entry.
    if (armed && !wasArmed) armedAt.push_back(engine::Time::unscaledTime);
    wasArmed = armed;
  }
  const auto fight = First(EventID::OnFightBoss);
  ASSERT_TRUE(fight);
  ASSERT_TRUE(firstAttack);
  // The turn is sampled once per step, so the attack may be seen up to a frame late.
  EXPECT_NEAR(*firstAttack - fight->time, 3.5, 1.0 / 60.0 + 1e-4);
  ASSERT_TRUE(First(EventID::Win)) << "the boss still stands";
  EXPECT_EQ(Count(EventID::Win), 1);

  // Every dodge comes at least a human's reaction time after its telegraph appeared.
  for (double shown : armedAt) {
    for (EventID dodge : {EventID::TurnLeftBoss, EventID::TurnRightBoss}) {
      // A side with no roll after this telegraph has nothing to check.
      if (const auto roll = First(dodge, shown)) {
        EXPECT_GE(roll->real - shown, BotBoss::kReaction - 1e-6);
      }
    }
  }
  EXPECT_GT(Count(EventID::AttackBoss), 10);
}

// Each value becomes loadLevel in a test of its own, with a fresh fixture.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, BossFightPlayTest, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace game
