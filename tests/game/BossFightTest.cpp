#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "HudSceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/bosses/AttackSector.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/ColliderBossArea.h"
#include "game/bosses/GolemBoss.h"
#include "game/bosses/Sector.h"
#include "game/content/bosses/BossAnimations.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/data/DataBoss.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeyBoolTrigger.h"

using game::EventID;
using game::KeyBoolTrigger;

namespace {

// The gameplay scene of level 1, with helpers to run the hero into the arena.
class Arena : public game::testing::GameScene {
 public:
  game::Boss& boss() { return *world.FindObjectOfType<game::Boss>(); }
  game::AttackSector& sector() { return *boss().attackSector; }
  game::BossArea& area() { return *world.FindObjectOfType<game::BossArea>(); }

  // Runs the hero into the start trigger in `lane`; returns the game time it entered.
  double EnterArena(int lane = 0) {
    StepSeconds(0.6f);  // the telegraph hides its first pieces 0.5 s after the level arrives
    StartRunning();
    const game::ColliderBossArea* start = world.FindObjectOfType<game::ColliderBossArea>();
    const float trigger = start->transform().position().z;  // 370 on level 1
    const float floor = area().transform().position().y;
    hero()->transform().SetPosition({1.5f * static_cast<float>(lane),
                                     floor + game::content::HeroStandHeight(), trigger - 1.5f});
    hero()->currentLocal = lane;
    for (int i = 0; i < 120 && Count(EventID::OnFightBoss) == 0; ++i) Step();
    EXPECT_EQ(Count(EventID::OnFightBoss), 1);
    return engine::Time::time;
  }

  // Hands control to the hero at once instead of 3 s after entering.
  void TakeControl() {
    hero()->isCanControl = true;
    hero()->isEndAnim = true;
  }

  // Steps until the telegraph strikes (a camera shake); the game time of the strike.
  double UntilStrike(float limit = 4.0f) {
    const int shakes = Count(EventID::ShakeCamera);
    for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
      Step();
      if (Count(EventID::ShakeCamera) > shakes) return engine::Time::time;
    }
    ADD_FAILURE() << "no strike";
    return 0.0;
  }

  float Z() const { return hero()->transform().localPosition().z; }
};

class BossFightTest : public ::testing::Test {
 protected:
  static constexpr float kStep = Arena::kStep;

  void SetUp() override { Reopen(); }
  void Reopen(bool tutorialDone = true) {
    scene.reset();
    scene = std::make_unique<Arena>();
    scene->Open(1, tutorialDone);
  }

  std::unique_ptr<Arena> scene;
};

TEST_F(BossFightTest, TheArenaOpensAndTheFirstAttackComesThreeAndAHalfSecondsLater) {
  Arena& a = *scene;
  const engine::SceneObject& model = a.boss().animator->gameObject();
  const float wallY = a.area().wallBoss->transform().localPosition().y;
  EXPECT_FALSE(model.activeSelf()) << "hidden until the fight";
  const double entered = a.EnterArena();
  EXPECT_TRUE(a.area().effBornBoss->activeSelf());
  a.StepSeconds(0.45f);
  EXPECT_FALSE(model.activeSelf());
  a.StepSeconds(0.1f);
  EXPECT_TRUE(model.activeSelf()) << "shown 0.5 s after the wall opens";

  auto& golem = static_cast<game::GolemBoss&>(a.boss());
  while (golem.turn() == 0 && engine::Time::time - entered < 5.0) a.Step();
  EXPECT_NEAR(engine::Time::time - entered, 3.5, kStep + 1e-4);
  a.Step();
  EXPECT_FALSE(a.boss().isEndAtk);
  a.StepSeconds(2.6f);
  EXPECT_FLOAT_EQ(a.area().wallBoss->transform().localPosition().y, wallY + 5.0f)
      << "fully open 3 s after entering";
  // A second touch of the trigger neither reopens the arena nor starts a second sequence.
  a.hero()->transform().SetPosition({0.0f, game::content::HeroStandHeight(), 368.0f});
  a.StepSeconds(0.2f);
  a.hero()->transform().SetPosition({0.0f, game::content::HeroStandHeight(), 370.2f});
  a.StepSeconds(0.2f);
  EXPECT_EQ(golem.turn(), 1);
}

TEST_F(BossFightTest, StrikeHitsOnlyAFootInsideAtTheStrike) {
  // The first attack is due 3.5 s after entering; each case here strikes before it.
  struct Case {
    const char* name;
    float angle;
    float size;
    const char* escape;  // what the hero does while the telegraph fills
    bool hit;
    int lane = 0;  // where the hero came into the arena
  };
  const Case cases[] = {
      {"small wedge, standing", 45.0f, 0.9f, "", true},
      {"large wedge, rolled out", 45.0f, 1.2f, "roll", false},
      {"small ring, standing", 360.0f, 0.9f, "", true},
      {"large ring, jumped back", 360.0f, 1.0f, "back", false},
      {"large ring, dashed in", 360.0f, 1.0f, "forward", true},
      // Coming in off-centre, the hero fights from as far off as from the middle.
      {"off-centre, small ring, standing", 360.0f, 0.9f, "", true, 1},
      {"off-centre, large ring, jumped back", 360.0f, 1.0f, "back", false, -1},
      {"off-centre, large ring, back from the strike", 360.0f, 1.0f, "strike, back, back", false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen();
    Arena& a = *scene;
    a.EnterArena(c.lane);
    a.StepSeconds(0.3f);  // the centring lane change
    a.TakeControl();
    const std::string escape = c.escape;
    if (escape.rfind("strike", 0) == 0) {
      a.Swipe(0.0f, 30.0f);
      a.StepSeconds(0.9f);
    }
    a.boss().currentAtk = 20.0f;
    const float hpBefore = a.hero()->currentHp;
    const int hits = a.Count(EventID::BossHit);
    const double start = engine::Time::time;
    a.sector().OnAttack(c.angle, 1.5f, c.size);
    a.StepSeconds(0.5f);
    if (escape == "roll") a.Swipe(-30.0f, 0.0f);
    if (escape == "back") a.Swipe(0.0f, -30.0f);
    if (escape == "forward") a.Swipe(0.0f, 30.0f);
    if (escape == "strike, back, back") {
      a.Swipe(0.0f, -30.0f);
      a.StepSeconds(0.4f);
      a.Swipe(0.0f, -30.0f);
    }
    const double struck = a.UntilStrike();
    // Rebuilt or not, then 26 steps of 0.06 s, each rounded up to whole frames.
    const double fill = 26 * std::ceil(0.06 / kStep - 1e-3) * kStep;
    EXPECT_NEAR(struck - start, (c.angle == 45.0f ? 0.0 : 0.2) + fill, 3 * kStep);
    EXPECT_EQ(a.Count(EventID::BossHit) - hits, c.hit ? 1 : 0);
    const float expected = c.hit ? 20.0f - a.hero()->currentDef : 0.0f;
    EXPECT_FLOAT_EQ(hpBefore - a.hero()->currentHp, expected);
    EXPECT_LT(engine::Time::time - start, 3.0);
  }
}

TEST_F(BossFightTest, HeroDefenceAboveTheAttackHealsRatherThanClamps) {
  Arena& a = *scene;
  a.EnterArena();
  a.boss().currentAtk = 1.0f;  // below the hero's defence of 2
  const float before = a.hero()->currentHp;
  a.sector().OnAttack(45.0f, 1.5f, 0.9f);
  a.UntilStrike();
  EXPECT_FLOAT_EQ(a.hero()->currentHp, before + a.hero()->currentDef - 1.0f);
}

TEST_F(BossFightTest, SameAngleReusesThePiecesAndFillsWithoutTheWait) {
  Arena& a = *scene;
  a.StepSeconds(0.6f);  // no fight: the boss makes no attack of its own
  const double fill = 26 * std::ceil(0.06 / kStep - 1e-3) * kStep;
  a.sector().OnAttack(360.0f, 1.5f, 0.9f);
  EXPECT_EQ(a.sector().sectorList.size(), 24u);
  EXPECT_NEAR(std::remainder(a.sector().transform().localEulerAngles().y + 172.5f, 360.0f), 0.0f,
              1e-3f);
  a.UntilStrike();
  const engine::SceneObject* first = &a.sector().sectorList.front()->gameObject();
  a.StepSeconds(0.5f);
  EXPECT_FALSE(a.sector().armed()) << "hidden 0.4 s after the strike";
  const double start = engine::Time::time;
  a.sector().OnAttack(360.0f, 1.5f, 0.9f);
  EXPECT_EQ(&a.sector().sectorList.front()->gameObject(), first);
  EXPECT_NEAR(a.UntilStrike() - start, fill, 3 * kStep) << "no 0.2 s wait";
  // A wedge's fan sits centred on the hero's side of the boss.
  a.sector().OnAttack(45.0f, 1.5f, 0.9f);
  ASSERT_EQ(a.sector().sectorList.size(), 3u);
  EXPECT_NEAR(std::remainder(a.sector().transform().localEulerAngles().y + 15.0f, 360.0f), 0.0f,
              1e-3f);
}

TEST_F(BossFightTest, RollsTurnTheArenaAndTheSurroundings) {
  Arena& a = *scene;
  a.EnterArena();
  a.TakeControl();
  engine::Transform& turning = a.area().Sector->transform();
  auto check = [&](float sector, float land) {
    a.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(a.area().curAngle(), sector);
    EXPECT_FLOAT_EQ(a.area().angleEnvi(), land);
    EXPECT_NEAR(std::remainder(turning.localEulerAngles().y - sector, 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(std::remainder(a.environment->transform().localEulerAngles().y - land, 360.0f),
                0.0f, 0.01f);
  };
  // A roll left turns the arena right: the telegraph 45 degrees, the land 3.
  a.Swipe(-30.0f, 0.0f);
  check(-45.0f, 3.0f);
  EXPECT_EQ(a.Count(EventID::TurnLeftBoss), 1);
  EXPECT_FLOAT_EQ(a.hero()->transform().localPosition().x, 0.0f) << "the hero never moves aside";
  game::EventDispatcherExtension::PostEvent(*a.manager, EventID::TurnLeftBoss);
  check(-90.0f, 6.0f);
  game::EventDispatcherExtension::PostEvent(*a.manager, EventID::TurnRightBoss);
  check(-45.0f, 3.0f);
  a.manager->DestroyLevel();
  a.Step(2);
  EXPECT_NEAR(std::remainder(a.environment->transform().localEulerAngles().y, 360.0f), 0.0f, 1e-3f)
      << "the next level's land starts straight";
}

TEST_F(BossFightTest, DashStrikeAndJumpBack) {
  Arena& a = *scene;
  a.EnterArena();
  a.TakeControl();
  const float fight = a.hero()->posOnFightBoss.z;
  EXPECT_NEAR(a.Z(), fight, 1e-4f);
  const float bossHp = a.boss().currentHp;

  // Up swipe: dash 2.5 in, then the strike carries the hero's attack, less the boss's defence.
  a.Swipe(0.0f, 30.0f);
  a.StepSeconds(0.2f);
  EXPECT_NEAR(a.Z(), fight + 2.5f, 1e-3f);
  EXPECT_EQ(a.Count(EventID::AttackBoss), 1);
  EXPECT_FLOAT_EQ(bossHp - a.boss().currentHp, a.hero()->currentAtk - a.boss().currentDef);
  a.StepSeconds(0.8f);
  EXPECT_FALSE(a.hero()->isTurned) << "the strike's end frees the hero";

  // Jump back: forward -> fight position -> 2.5 behind -> refused.
  for (float expected : {fight, fight - 2.5f, fight - 2.5f}) {
    a.Swipe(0.0f, -30.0f);
    a.StepSeconds(0.9f);
    EXPECT_NEAR(a.Z(), expected, 1e-3f);
  }
  // A tap from behind dashes to the forward position again.
  a.hero()->Attack();
  a.StepSeconds(0.2f);
  EXPECT_NEAR(a.Z(), fight + 2.5f, 1e-3f);
  EXPECT_EQ(a.Count(EventID::AttackBoss), 2);
}

TEST_F(BossFightTest, BossDiesOnlyBelowZeroAndPaysOnce) {
  Arena& a = *scene;
  a.EnterArena();
  game::Boss& b = a.boss();
  b.currentDef = 2.0f;
  b.currentHp = 10.0f;
  b.totalHp = 100.0f;
  b.goldRW = 12.9f;
  const int gold = game::GoldManager::GetGold();
  const std::vector<EventID>::size_type from = a.posted.size();

  game::EventDispatcherExtension::PostEvent(*a.manager, EventID::AttackBoss, 12.0f);
  EXPECT_FLOAT_EQ(b.currentHp, 0.0f);
  EXPECT_FALSE(b.isDie) << "exactly zero leaves the boss alive";
  b.ChangeHp(2.0f);
  EXPECT_FALSE(b.isDie) << "a hit equal to the defence changes nothing";
  b.ChangeHp(2.5f);
  EXPECT_TRUE(b.isDie);
  EXPECT_FLOAT_EQ(b.currentHp, 0.0f);
  EXPECT_EQ(game::GoldManager::GetGold(), gold + 12) << "the fraction is dropped";
  b.ChangeHp(50.0f);  // a strike already on its way
  EXPECT_EQ(game::GoldManager::GetGold(), gold + 12) << "paid once";
  EXPECT_EQ(a.Count(EventID::Win), 1);

  std::vector<EventID> order(a.posted.begin() + static_cast<long>(from), a.posted.end());
  // The win first, then the counter, then the bar at 0.
  const std::vector<EventID> expected = {EventID::AttackBoss,    EventID::BossHpPercent,
                                         EventID::BossHpPercent, EventID::Win,
                                         EventID::UpdateCoin,    EventID::BossHpPercent};
  order.resize(std::min(order.size(), expected.size()));
  EXPECT_EQ(order, expected);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, game::Boss::kDieTimeScale);
  EXPECT_TRUE(b.animator->GetBool(KeyBoolTrigger::bossDie));
  const double died = engine::Time::unscaledTime;
  while (engine::Time::timeScale != 1.0f && engine::Time::unscaledTime - died < 4.0) a.Step();
  EXPECT_NEAR(engine::Time::unscaledTime - died, 2.5, kStep + 1e-4) << "real time";
  EXPECT_TRUE(b.animator->gameObject().activeSelf()) << "1 s of game time so far";
  a.StepSeconds(0.25f);
  EXPECT_FALSE(b.animator->gameObject().activeSelf()) << "hidden 1.2 s of game time after";
  EXPECT_FALSE(a.sector().armed());
}

// The boss killed while its telegraph fills: after the Win no strike, no hit and no shake.
TEST_F(BossFightTest, ABossKilledMidTelegraphStrikesNothingAfterItsWin) {
  Arena& a = *scene;
  a.EnterArena(0);
  a.StepSeconds(0.3f);
  a.TakeControl();
  game::Boss& b = a.boss();
  a.sector().OnAttack(360.0f, 1.5f, 0.9f);  // a ring round the hero
  a.StepSeconds(0.8f);
  ASSERT_GT(a.sector().fillAmount(), 0.0f) << "filling";
  const float hp = a.hero()->currentHp;
  b.ChangeHp(b.currentHp + b.currentDef + 1.0f);
  ASSERT_TRUE(b.isDie);
  ASSERT_EQ(a.Count(EventID::Win), 1);
  const int hits = a.Count(EventID::BossHit), shakes = a.Count(EventID::ShakeCamera);
  a.sector().OnAttack(45.0f, 1.5f, 0.9f);  // an attack already on its way when it died
  a.StepSeconds(8.0f);
  EXPECT_EQ(a.Count(EventID::BossHit), hits);
  EXPECT_EQ(a.Count(EventID::ShakeCamera), shakes);
  EXPECT_FLOAT_EQ(a.hero()->currentHp, hp);
  EXPECT_FALSE(a.sector().armed());
}

TEST_F(BossFightTest, FirstPlayOpensWithTwoSmallWedgesAndASmallRing) {
  Reopen(false);
  Arena& a = *scene;
  a.EnterArena();
  auto& golem = static_cast<game::GolemBoss&>(a.boss());
  struct Expect {
    float angle;
    EventID prompt;
  };
  const Expect script[] = {{45.0f, EventID::TutTouchLeft},
                           {45.0f, EventID::TutTouchRight},
                           {360.0f, EventID::TutJumpBack}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    while (golem.turn() <= i && engine::Time::time < 60.0) a.Step();
    const double started = engine::Time::time;
    a.Step();
    EXPECT_FLOAT_EQ(a.sector().AngleAttack, script[i].angle);
    EXPECT_FLOAT_EQ(a.sector().size, 0.9f) << "small";
    EXPECT_FLOAT_EQ(a.sector().fillTime, 1.5f);
    EXPECT_FLOAT_EQ(golem.animator->speed, 1.0f);
    while (a.Count(script[i].prompt) == 0 && engine::Time::time - started < 2.0) a.Step();
    EXPECT_NEAR(engine::Time::time - started, 0.6, 2 * kStep) << "0.6 s into the attack";
    engine::Time::timeScale = 1.0f;  // as if the prompt had been answered
  }
  // The jump back was never made, so the tutorial is not done: no fourth attack.
  const int strikes = a.Count(EventID::ShakeCamera);
  a.StepSeconds(8.0f);
  EXPECT_EQ(golem.turn(), 4);
  EXPECT_LE(a.Count(EventID::ShakeCamera) - strikes, 1) << "only the ring's own strike";
}

// Every level's boss plays the same four forms on the same clock: the telegraph's fill, the turn
// back to face the hero and the wait before the next attack, read from the fight as it runs.
TEST_F(BossFightTest, EveryLevelsBossKeepsTheFixedTiming) {
  using G = game::GolemBoss;
  struct Form {
    const char* name;
    G::Form form;
    float fillTime;  // what the telegraph is asked for
    float size;
  };
  const Form forms[] = {{"small wedge", G::kSmallWedge, 1.5f, 0.9f},
                        {"large wedge", G::kLargeWedge, 1.6f, 1.2f},
                        {"small ring", G::kSmallRing, 1.5f, 0.9f},
                        {"large ring", G::kLargeRing, 1.7f, 1.0f}};
  const float angles[] = {45.0f, 45.0f, 360.0f, 360.0f};
  constexpr double kTurnedBack = 1.0 + 0.3;  // turn-back delay and turn after the attack ends
  constexpr double kNextAttack = 2.0;        // from the attack's end to the next one
  // The 26 fill steps each wait whole frames, so the strike comes 26 waits of
  // ceil(fillTime / 25 in frames) after the fill starts.
  auto strikeAfter = [&](float fillTime) {
    const float unit = fillTime / 25.0f;
    return 26.0 * std::ceil(unit / kStep - 1e-4) * kStep;
  };
  for (const int level : {1, 4, 12, 20}) {
    SCOPED_TRACE("level " + std::to_string(level));
    scene.reset();
    scene = std::make_unique<Arena>();
    scene->Open(level);
    Arena& a = *scene;
    a.EnterArena();
    auto& golem = static_cast<G&>(a.boss());
    EXPECT_EQ(golem.level(), level - 1);
    golem.currentAtk = 0.0f;  // the hero stands still and takes every strike
    bool seen[4] = {false, false, false, false};
    int cycles = 0;
    bool armed = false, ended = golem.isEndAtk, turning = false;
    double armedAt = 0.0, endedAt = -1.0;
    int shakes = a.Count(EventID::ShakeCamera), turn = golem.turn();
    for (int frame = 0; frame < 200 * 60 && !(cycles >= 3 && seen[0] && seen[1] && seen[2] &&
                                               seen[3]);
         ++frame) {
      a.Step();
      const double now = engine::Time::time;
      if (a.sector().armed() && !armed) armedAt = now;
      armed = a.sector().armed();
      if (a.Count(EventID::ShakeCamera) > shakes) {
        shakes = a.Count(EventID::ShakeCamera);
        const float fill = a.sector().fillTime;
        const float size = a.sector().size;
        int which = -1;
        for (int f = 0; f < 4; ++f) {
          if (forms[f].fillTime == fill && forms[f].size == size &&
              angles[f] == a.sector().AngleAttack) {
            which = f;
          }
        }
        ASSERT_GE(which, 0) << "a form outside the four: " << a.sector().AngleAttack << "/" << fill
                            << "/" << size;
        SCOPED_TRACE(forms[which].name);
        EXPECT_FLOAT_EQ(forms[which].form.fillTime, forms[which].fillTime);
        // Armed, then the fill starts the next frame.
        EXPECT_NEAR(now - armedAt, strikeAfter(fill) + kStep, 1.5 * kStep);
        EXPECT_FLOAT_EQ(golem.animator->speed, 1.0f) << "the clips play at their own speed";
        seen[which] = true;
      }
      if (golem.isEndAtk && !ended) {
        endedAt = now;
        turning = golem.isTurning;
      }
      ended = golem.isEndAtk;
      if (turning && !golem.isTurning && endedAt >= 0.0) {
        EXPECT_NEAR(now - endedAt, kTurnedBack, 1.5 * kStep) << "turned back";
        turning = false;
      }
      if (golem.turn() != turn) {
        turn = golem.turn();
        if (endedAt >= 0.0) {
          EXPECT_NEAR(now - endedAt, kNextAttack, 1.5 * kStep) << "next attack";
          ++cycles;
        }
      }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]) << "all four forms came";
    EXPECT_GE(cycles, 3);
  }
}

// The boss's blow lands when its telegraph strikes, whichever attack clip the form picked: a ring
// of a long fill and a telegraph rebuilt for a new angle both strike later.
TEST_F(BossFightTest, TheAttackClipsBlowLandsOnTheStrike) {
  using T = game::content::GolemClipTimes;
  engine::Random::Seed(28);
  Arena& a = *scene;
  a.EnterArena();
  auto& golem = static_cast<game::GolemBoss&>(a.boss());
  golem.currentAtk = 0.0f;  // the hero stands still and takes every strike
  bool seen[std::size(game::content::kGolemAttackStates)] = {};
  int shakes = a.Count(EventID::ShakeCamera);
  for (int frame = 0; frame < 600 * 60 && std::find(std::begin(seen), std::end(seen), false) !=
                                               std::end(seen);
       ++frame) {
    a.Step();
    if (a.Count(EventID::ShakeCamera) == shakes) continue;
    shakes = a.Count(EventID::ShakeCamera);
    const std::string& state = golem.animator->currentStateName();
    SCOPED_TRACE(state);
    int which = -1;
    for (size_t i = 0; i < std::size(seen); ++i) {
      if (state == game::content::kGolemAttackStates[i].name) which = static_cast<int>(i);
    }
    ASSERT_GE(which, 0) << "an attack clip plays at the strike";
    const game::content::GolemAttackState& s = game::content::kGolemAttackStates[which];
    const float impact = T::Impact(s.wide, s.late);
    EXPECT_NEAR(golem.animator->normalizedTime() * T::Length(impact), impact, 1.5 * kStep);
    EXPECT_EQ(s.ring, a.sector().AngleAttack == 360.0f);
    seen[which] = true;
  }
  for (size_t i = 0; i < std::size(seen); ++i) {
    EXPECT_TRUE(seen[i]) << game::content::kGolemAttackStates[i].name << " never struck";
  }
}

TEST(BossAttackDraw, WedgesAboveThreeTenthsRingsAtOrBelow) {
  using G = game::GolemBoss;
  struct Case {
    float v;
    int b;
    G::Form form;
  };
  for (const Case& c : {Case{0.31f, 0, G::kSmallWedge}, Case{0.99f, 1, G::kLargeWedge},
                        Case{0.3f, 0, G::kSmallRing}, Case{0.0f, 1, G::kLargeRing}}) {
    const G::Form f = G::Draw(c.v, c.b);
    EXPECT_EQ(f.angle, c.form.angle);
    EXPECT_EQ(f.fillTime, c.form.fillTime);
    EXPECT_EQ(f.size, c.form.size);
    EXPECT_EQ(f.type, c.form.type);
  }
}

// The end of the fight through the HUD: one win, and the win panel 3.5 s of game time later,
// stretched in real time by the death's slow motion.
class BossWinPanelTest : public game::testing::HudSceneFixture {};

TEST_F(BossWinPanelTest, WinPanelOpensThreeAndAHalfGameSecondsAfterTheWin) {
  standInLevels = false;
  store.SetInt(game::KeySave::IsDoneTutorial, 1);
  std::vector<std::pair<EventID, double>> posted;
  game::EventDispatcher::SetPostObserver([&](EventID id, engine::Behaviour*, const std::any&) {
    posted.emplace_back(id, engine::Time::time);
  });
  Open();
  game::Boss* boss = world.FindObjectOfType<game::Boss>();
  ASSERT_NE(boss, nullptr);
  boss->ChangeHp(boss->currentHp + boss->currentDef + 1.0f);
  const double won = engine::Time::time;
  const double wonReal = engine::Time::unscaledTime;
  while (CountUnderHud("PanelWin") == 0 && engine::Time::unscaledTime - wonReal < 10.0) Step();
  game::EventDispatcher::SetPostObserver(nullptr);
  EXPECT_NEAR(engine::Time::time - won, 3.5, 1.0 / 60.0 + 1e-4);
  EXPECT_GT(engine::Time::unscaledTime - wonReal, 4.5) << "slow motion stretched the wait";
  int wins = 0;
  for (const auto& p : posted) wins += p.first == EventID::Win ? 1 : 0;
  EXPECT_EQ(wins, 1);
  EXPECT_NEAR(hud().bossHpBar->fillAmount, 0.15f, 1e-5f) << "a dead boss still shows the floor";
}

}  // namespace
