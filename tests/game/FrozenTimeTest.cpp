/*
 * Brings a level to one of five moments, freezes it in one of three ways or not at all, lets a
 * second pass and compares what moved. ReachMoment drives the scene, Apply freezes it, Movers
 * wraps each thing worth watching in a function that returns numbers, and Moving names those that
 * must move when time runs. The order matters: ReachMoment waits on game time, so it must finish
 * before the freeze, and the movers hold on to objects of the level as it then stands.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/Time.h"
#include "game/bosses/AttackSector.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/ColliderBossArea.h"
#include "game/bosses/GolemBoss.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRunner.h"
#include "game/services/SocialAnalyticsService.h"
#include "game/services/SocialEventLogger.h"
#include "game/ui/TweenControl.h"
#include "game/ui/UIGamePlay.h"

namespace game {
namespace {

// A social SDK whose hiding and showing of the game the test brings about.
struct HidingSocial : SocialAnalyticsService {
  GameShown gameShown;
  // Keeps the second callback for the test to call later and completes the first at once, so no
  // wait for the SDK enters a case's timing.
  void Init(InitComplete done, GameShown shown) override {
    gameShown = std::move(shown);
    done();
  }
  bool IsInitialized() const override { return true; }
  void LogAppEvent(const std::string&, std::optional<float>,
                   const std::map<std::string, std::string>&) override {}
};

// A level at a chosen moment, frozen by one of the game's own ways of freezing it (or not at all,
// to show what moves at that moment). Whatever runs on game time must stand still through a
// second of real time; what runs on real time (the spawner's wait, a panel's entrance) goes on.
enum class Moment { LevelArrived, RunnerCharging, EnteringArena, BeforeFirstAttack, Telegraph };
// CaseName indexes its tables by the values of both enums, so a new value needs its name at the
// same position there, and an entry in the instantiation below to be run.
enum class Freeze { None, PausePanel, TutorialPrompt, SocialHide };

class FrozenTimeTest : public ::testing::Test,
                       public testing::GameScene,
                       public ::testing::WithParamInterface<std::tuple<Moment, Freeze>> {
 protected:
  // The logger has its service before any level opens. Freeze::SocialHide depends on it, as
  // gameShown is only filled by the service's Init.
  void SetUp() override {
    social = std::make_shared<HidingSocial>();
    engine::World::BuildScope scope(world);
    world.CreateObject("SocialEventLogger").AddBehaviour<SocialEventLogger>().service = social;
  }

  // Uses fixed waits where the timing is known and polls with a frame limit where it is not. An
  // ASSERT in here leaves only this function, so the caller has to ask HasFatalFailure before
  // going on.
  void ReachMoment(Moment moment) {
    // Level 3 is the first whose road holds runners.
    Open(moment == Moment::RunnerCharging ? 3 : 1);
    switch (moment) {
      case Moment::LevelArrived:
        return;  // the spawner's one real second has just begun
      case Moment::RunnerCharging: {
        // Past the spawner's one-second wait, so that there are enemies to search.
        StepSeconds(1.2f);
        StartRunning();
        // Ends on the runner with the smallest z, the first one the hero meets. With runners at
        // 60, 45 and 80 it takes 60, replaces it with 45 and passes over 80.
        for (EnemyRunner* r : world.FindObjectsOfType<EnemyRunner>()) {
          if (!runner || r->transform().position().z < runner->transform().position().z)
            runner.Reset(r);
        }
        ASSERT_TRUE(runner) << "level 3 has a runner";
        const glm::vec3 at = runner->transform().position();
        // Same x as the runner and 14 units short of it, at the hero's own height, so that he
        // comes near enough to set it off.
        hero()->transform().SetPosition({at.x, hero()->transform().position().y, at.z - 14.0f});
        // The limit turns a runner that never charges into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 240 && !runner->isRun; ++i) Step();
        ASSERT_TRUE(runner->isRun) << "the runner charges";
        return;
      }
      case Moment::EnteringArena:
        EnterArena();
        StepSeconds(0.3f);  // the wall opening, the camera turning and shaking
        return;
      case Moment::BeforeFirstAttack:
        EnterArena();
        StepSeconds(3.0f);  // the first attack comes 3.5 s after entering
        // No attack has begun yet. The watched second runs from about 3.0 s to 4.0 s and so takes
        // in the first attack, which changes the turn when nothing is frozen.
        ASSERT_EQ(Golem().turn(), 0);
        return;
      case Moment::Telegraph: {
        EnterArena();
        AttackSector& sector = *Golem().attackSector;
        // Waits until the first attack's sector is partly filled. The bounds of 0.3 and 0.9 keep
        // the fill under way, with room left to grow by more than the 0.05 the test looks for.
        for (int i = 0; i < 600 && !(Golem().turn() == 1 && sector.fillAmount() > 0.3f); ++i) {
          Step();
        }
        ASSERT_GT(sector.fillAmount(), 0.3f) << "the first telegraph fills";
        ASSERT_LT(sector.fillAmount(), 0.9f);
        return;
      }
    }
  }

  // Needs a boss in the world, and one that is a GolemBoss: neither the pointer nor the cast is
  // checked here.
  GolemBoss& Golem() { return static_cast<GolemBoss&>(*world.FindObjectOfType<Boss>()); }

  void EnterArena() {
    StepSeconds(0.6f);
    StartRunning();
    const float trigger = world.FindObjectOfType<ColliderBossArea>()->transform().position().z;
    const float floor = world.FindObjectOfType<BossArea>()->transform().position().y;
    // Sets the hero down 1.5 units before the trigger, at 198.5 for a trigger at 200, and lets his
    // own run carry him in. OnFightBoss is thus raised by the game and not by the test.
    hero()->transform().SetPosition({0.0f, floor + content::HeroStandHeight(), trigger - 1.5f});
    for (int i = 0; i < 120 && Count(EventID::OnFightBoss) == 0; ++i) Step();
    ASSERT_EQ(Count(EventID::OnFightBoss), 1);
  }

  void Apply(Freeze freeze) {
    switch (freeze) {
      case Freeze::None:
        return;
      case Freeze::PausePanel:
        // Creating the panel is all it takes; no time scale is set here.
        ASSERT_NE(world.Instantiate(UIGamePlay::kPanelPause, nullptr), nullptr);
        return;
      case Freeze::TutorialPrompt:
        // Cleared first, so that the prompt meets a hero whose tutorial is not done.
        hero()->isDoneTutorial = false;
        hero()->RunTutorialLeft();
        return;
      case Freeze::SocialHide:
        // Fails here if Init never handed over the callback, as calling an empty one would throw.
        ASSERT_TRUE(social->gameShown);
        social->gameShown(false);
        return;
    }
  }

  // Everything that moves, each as numbers that change while it moves.
  struct Mover {
    std::string name;
    // True for what has to go on during a freeze.
    bool realTime;
    // Called once before and once after the watched second; both calls must return the same number
    // of values.
    std::function<std::vector<float>()> read;
  };
  // Covers what exists at the time of the call. An enemy spawned later has no entry of its own and
  // shows only in the enemy count.
  std::vector<Mover> Movers() {
    const auto place = [](const engine::Transform& t) {
      const glm::vec3 p = t.position();
      const glm::vec3 r = t.eulerAngles();
      return std::vector<float>{p.x, p.y, p.z, r.x, r.y, r.z};
    };
    std::vector<Mover> movers = {
        {"the hero", false, [this, place] { return place(hero()->transform()); }},
        {"the camera", false, [this, place] { return place(camera->transform()); }},
        {"the spawner's enemies", true, [this] {
           return std::vector<float>{static_cast<float>(world.FindObjectsOfType<Enemy>().size())};
         }}};
    for (Enemy* enemy : world.FindObjectsOfType<Enemy>()) {
      // A Ref and not the raw pointer, because the enemy may be destroyed within the second. Its
      // reading is then empty, and the size check fails under its name.
      const engine::Ref<Enemy> e(enemy);
      const bool charging = enemy == runner.get();
      movers.push_back({charging ? "the charging runner" : "an enemy", false,
                        [e, place] { return e ? place(e->transform()) : std::vector<float>{}; }});
    }
    if (BossArea* area = world.FindObjectOfType<BossArea>()) {
      movers.push_back({"the arena's wall", false,
                        [area, place] { return place(area->wallBoss->transform()); }});
    }
    // Golem() would dereference null in a world without a boss.
    if (world.FindObjectOfType<Boss>() != nullptr) {
      GolemBoss* golem = &Golem();
      movers.push_back({"the boss's turn", false,
                        [golem] { return std::vector<float>{static_cast<float>(golem->turn())}; }});
      movers.push_back({"the telegraph's fill", false,
                        [golem] { return std::vector<float>{golem->attackSector->fillAmount()}; }});
    }
    return movers;
  }

  // What moves in a second at each moment when nothing freezes it.
  static std::vector<std::string> Moving(Moment moment) {
    switch (moment) {
      case Moment::LevelArrived:
        return {"the spawner's enemies"};
      case Moment::RunnerCharging:
        return {"the hero", "the camera", "the charging runner"};
      case Moment::EnteringArena:
        return {"the camera", "the arena's wall"};
      case Moment::BeforeFirstAttack:
        return {"the boss's turn"};
      case Moment::Telegraph:
        return {"the telegraph's fill"};
    }
    return {};
  }

  std::shared_ptr<HidingSocial> social;
  engine::Ref<EnemyRunner> runner;
};

TEST_P(FrozenTimeTest, GameTimeStandsStillRealTimeGoesOn) {
  const auto [moment, freeze] = GetParam();
  ReachMoment(moment);
  // A fatal failure in a helper does not end the test by itself.
  if (HasFatalFailure()) return;
  Apply(freeze);
  if (HasFatalFailure()) return;
  // A panel's entrance (its card popping in) runs on real time whatever the time scale.
  engine::SceneObject* setting = world.Instantiate(UIGamePlay::kPanelSetting, nullptr);
  ASSERT_NE(setting, nullptr);
  Step();
  std::vector<engine::Transform*> entrances;
  for (TweenControl* t : setting->GetBehavioursInChildren<TweenControl>(true)) {
    // Tweens with a delay are left out, since they may not have begun when the first reading is
    // taken.
    if (t->delayTime == 0.0f) entrances.push_back(&t->transform());
  }
  ASSERT_FALSE(entrances.empty());
  std::vector<Mover> movers = Movers();
  movers.push_back({"the settings panel's entrance", true, [&] {
                      std::vector<float> v;
                      for (engine::Transform* t : entrances) {
                        const glm::vec3 p = t->localPosition();
                        const glm::vec3 s = t->localScale();
                        // Six numbers for each transform, so two entrances read as twelve.
                        v.insert(v.end(), {p.x, p.y, p.z, s.x, s.y, s.z});
                      }
                      return v;
                    }});

  std::vector<std::vector<float>> before;
  for (const Mover& m : movers) before.push_back(m.read());
  StepSeconds(1.0f);
  const std::vector<std::string> moving = Moving(moment);
  // Without this check a name missing from the movers, through a typo or an absent object, would
  // pass unnoticed.
  for (const std::string& name : moving) {
    EXPECT_TRUE(
        std::any_of(movers.begin(), movers.end(), [&](const Mover& m) { return m.name == name; }))
        << name << " is there";
  }
  for (size_t i = 0; i < movers.size(); ++i) {
    const Mover& m = movers[i];
    const std::vector<float> after = m.read();
    ASSERT_EQ(after.size(), before[i].size()) << m.name;
    // A prompt leaves time at 1e-5, so things creep by a hair; on real time anything here goes
    // units or degrees in a second.
    float moved = 0.0f;
    // The largest change of any one number decides: {0, 1, 5} turning into {0.02, 1, 8} counts as
    // 3.
    for (size_t k = 0; k < after.size(); ++k)
      moved = std::max(moved, std::abs(after[k] - before[i][k]));
    // The enemy count is on real time but grows only while the spawner waits, so it goes by the
    // moment alone. At LevelArrived with the pause panel open it must still rise while the hero
    // stands still; at Telegraph under the same panel it must hold.
    const bool shouldMove =
        m.name == "the spawner's enemies"
            ? moment == Moment::LevelArrived  // only while its wait runs
            : m.realTime || (freeze == Freeze::None &&
                             std::find(moving.begin(), moving.end(), m.name) != moving.end());
    // With no freeze, a mover that Moving does not list is not checked either way.
    if (shouldMove) {
      EXPECT_GT(moved, 0.05f) << m.name << " stood still";
    } else if (freeze != Freeze::None) {
      EXPECT_LE(moved, 0.05f) << m.name << " moved in frozen time";
    }
  }
}

// Joins the two names into one word, as gtest allows no spaces in it: Telegraph with PausePanel
// gives "TelegraphPaused".
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Moment, Freeze>>& info) {
  static const char* const moments[] = {"LevelArrived", "RunnerCharging", "EnteringArena",
                                        "BeforeFirstAttack", "Telegraph"};
  static const char* const freezes[] = {"Running", "Paused", "Prompted", "HiddenBySocial"};
  return std::string(moments[static_cast<int>(std::get<0>(info.param))]) +
         freezes[static_cast<int>(std::get<1>(info.param))];
}

// Five moments by four freezes make 20 cases. The unfrozen ones prove that the things held still
// elsewhere would otherwise have moved.
INSTANTIATE_TEST_SUITE_P(
    MomentsAndFreezes, FrozenTimeTest,
    ::testing::Combine(::testing::Values(Moment::LevelArrived, Moment::RunnerCharging,
                                         Moment::EnteringArena, Moment::BeforeFirstAttack,
                                         Moment::Telegraph),
                       ::testing::Values(Freeze::None, Freeze::PausePanel, Freeze::TutorialPrompt,
                                         Freeze::SocialHide)),
    CaseName);

}  // namespace
}  // namespace game
