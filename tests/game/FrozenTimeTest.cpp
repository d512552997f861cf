#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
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
  void Init(InitComplete done, GameShown shown) override {
    gameShown = std::move(shown);
    done();
  }
  bool IsInitialized() const override { return true; }
  void LogAppEvent(const std::string&, std::optional<float>,
                   const std::map<std::string, std::string>&) override {}
};

// Level 1 at a chosen moment, frozen by one of the game's own ways of freezing it. Whatever
// runs on game time must stand still through a second of real time; what runs on real time
// (the spawner's wait, a panel's entrance) goes on.
class FrozenTimeTest : public ::testing::Test, public testing::GameScene {
 protected:
  enum class Freeze { PausePanel, TutorialPrompt, SocialHide };
  enum class Moment { LevelArrived, RunnerCharging, EnteringArena, Telegraph };

  void SetUp() override {
    social = std::make_shared<HidingSocial>();
    {
      engine::World::BuildScope scope(world);
      world.CreateObject("SocialEventLogger").AddBehaviour<SocialEventLogger>().service = social;
    }
  }

  void Open(Moment moment) {
    // Level 3 is the first whose road holds runners.
    GameScene::Open(moment == Moment::RunnerCharging ? 3 : 1);
  }

  void ReachMoment(Moment moment) {
    switch (moment) {
      case Moment::LevelArrived:
        return;  // the spawner's one real second has just begun
      case Moment::RunnerCharging: {
        StepSeconds(1.2f);
        StartRunning();
        EnemyRunner* runner = nullptr;
        for (EnemyRunner* r : world.FindObjectsOfType<EnemyRunner>()) {
          if (runner == nullptr || r->transform().position().z < runner->transform().position().z)
            runner = r;
        }
        ASSERT_NE(runner, nullptr) << "level 3 has a runner";
        const glm::vec3 at = runner->transform().position();
        hero()->transform().SetPosition({at.x, hero()->transform().position().y, at.z - 14.0f});
        for (int i = 0; i < 240 && runner->cursidewaysSpeed == 0.0f; ++i) Step();
        ASSERT_NE(runner->cursidewaysSpeed, 0.0f) << "the runner charges";
        return;
      }
      case Moment::EnteringArena:
        EnterArena();
        StepSeconds(0.3f);  // the wall opening, the camera turning and shaking
        return;
      case Moment::Telegraph: {
        EnterArena();
        auto& golem = static_cast<GolemBoss&>(*world.FindObjectOfType<Boss>());
        AttackSector& sector = *golem.attackSector;
        for (int i = 0; i < 600 && !(golem.turn() == 1 && sector.fillAmount() > 0.3f); ++i) Step();
        ASSERT_GT(sector.fillAmount(), 0.3f) << "the first telegraph fills";
        ASSERT_LT(sector.fillAmount(), 0.9f);
        return;
      }
    }
  }

  void EnterArena() {
    StepSeconds(0.6f);
    StartRunning();
    const float trigger = world.FindObjectOfType<ColliderBossArea>()->transform().position().z;
    const float floor = world.FindObjectOfType<BossArea>()->transform().position().y;
    hero()->transform().SetPosition({0.0f, floor + content::HeroStandHeight(), trigger - 1.5f});
    for (int i = 0; i < 120 && Count(EventID::OnFightBoss) == 0; ++i) Step();
    ASSERT_EQ(Count(EventID::OnFightBoss), 1);
  }

  void Apply(Freeze freeze) {
    switch (freeze) {
      case Freeze::PausePanel:
        pausePanel = world.Instantiate(UIGamePlay::kPanelPause, nullptr);
        ASSERT_NE(pausePanel, nullptr);
        return;
      case Freeze::TutorialPrompt:
        hero()->isDoneTutorial = false;
        hero()->RunTutorialLeft();
        return;
      case Freeze::SocialHide:
        ASSERT_TRUE(social->gameShown);
        social->gameShown(false);
        return;
    }
  }

  // Everything that moves, each as numbers that change while it moves.
  struct Mover {
    std::string name;
    bool realTime;
    std::function<std::vector<float>()> read;
  };
  std::vector<Mover> Movers() {
    std::vector<Mover> movers;
    const auto place = [](const engine::Transform& t) {
      const glm::vec3 p = t.position();
      const glm::vec3 r = t.eulerAngles();
      return std::vector<float>{p.x, p.y, p.z, r.x, r.y, r.z};
    };
    movers.push_back({"the hero", false, [this, place] { return place(hero()->transform()); }});
    movers.push_back({"the camera", false, [this, place] { return place(camera->transform()); }});
    for (Enemy* enemy : world.FindObjectsOfType<Enemy>()) {
      engine::Ref<Enemy> e(enemy);
      movers.push_back({"enemy " + enemy->gameObject().name(), false, [e, place] {
                          return e ? place(e->transform()) : std::vector<float>{};
                        }});
    }
    if (BossArea* area = world.FindObjectOfType<BossArea>()) {
      movers.push_back({"the arena's wall", false,
                        [area, place] { return place(area->wallBoss->transform()); }});
    }
    if (auto* golem = static_cast<GolemBoss*>(world.FindObjectOfType<Boss>())) {
      movers.push_back({"the boss", false, [golem, place] {
                          std::vector<float> v = place(golem->transform());
                          v.push_back(static_cast<float>(golem->turn()));
                          return v;
                        }});
      movers.push_back({"the telegraph's fill", false, [golem] {
                          return std::vector<float>{golem->attackSector->fillAmount()};
                        }});
    }
    movers.push_back({"the spawner's enemies", true, [this] {
                        return std::vector<float>{
                            static_cast<float>(world.FindObjectsOfType<Enemy>().size())};
                      }});
    return movers;
  }

  std::shared_ptr<HidingSocial> social;
  engine::SceneObject* pausePanel = nullptr;
};

struct Frozen {
  const char* name;
  int moment;
  int freeze;
};

class FrozenTime : public FrozenTimeTest, public ::testing::WithParamInterface<Frozen> {};

TEST_P(FrozenTime, GameTimeStandsStillRealTimeGoesOn) {
  const auto moment = static_cast<Moment>(GetParam().moment);
  const auto freeze = static_cast<Freeze>(GetParam().freeze);
  Open(moment);
  ReachMoment(moment);
  if (HasFatalFailure()) return;
  Apply(freeze);
  if (HasFatalFailure()) return;
  // A panel's entrance (its card popping in) runs on real time whatever the time scale.
  engine::SceneObject* setting = world.Instantiate(UIGamePlay::kPanelSetting, nullptr);
  ASSERT_NE(setting, nullptr);
  Step();
  std::vector<engine::Transform*> entrances;
  for (TweenControl* t : setting->GetBehavioursInChildren<TweenControl>(true)) {
    if (t->delayTime == 0.0f) entrances.push_back(&t->transform());
  }
  ASSERT_FALSE(entrances.empty());
  const auto entrance = [&] {
    std::vector<float> v;
    for (engine::Transform* t : entrances) {
      const glm::vec3 p = t->localPosition();
      const glm::vec3 s = t->localScale();
      v.insert(v.end(), {p.x, p.y, p.z, s.x, s.y, s.z});
    }
    return v;
  };

  std::vector<Mover> movers = Movers();
  movers.push_back({"the settings panel's entrance", true, entrance});
  std::vector<std::vector<float>> before;
  for (const Mover& m : movers) before.push_back(m.read());
  StepSeconds(1.0f);
  for (size_t i = 0; i < movers.size(); ++i) {
    const Mover& m = movers[i];
    const std::vector<float> after = m.read();
    if (m.name == "the spawner's enemies") {
      // Only while the wait is still to run.
      if (moment == Moment::LevelArrived) EXPECT_GT(after[0], before[i][0]) << m.name;
      continue;
    }
    if (m.realTime) {
      EXPECT_NE(after, before[i]) << m.name << " stood still";
      continue;
    }
    // A prompt leaves time at 1e-5, so things creep by a hair; in real time anything here would
    // go units or degrees in a second.
    ASSERT_EQ(after.size(), before[i].size()) << m.name;
    for (size_t k = 0; k < after.size(); ++k) {
      EXPECT_NEAR(after[k], before[i][k], 0.05f) << m.name << " moved (value " << k << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    MomentsAndFreezes, FrozenTime,
    ::testing::Values(Frozen{"LevelArrivedPause", 0, 0}, Frozen{"LevelArrivedPrompt", 0, 1},
                      Frozen{"LevelArrivedSocial", 0, 2}, Frozen{"RunnerPause", 1, 0},
                      Frozen{"RunnerPrompt", 1, 1}, Frozen{"RunnerSocial", 1, 2},
                      Frozen{"ArenaPause", 2, 0}, Frozen{"ArenaPrompt", 2, 1},
                      Frozen{"ArenaSocial", 2, 2}, Frozen{"TelegraphPause", 3, 0},
                      Frozen{"TelegraphPrompt", 3, 1}, Frozen{"TelegraphSocial", 3, 2}),
    [](const ::testing::TestParamInfo<Frozen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
