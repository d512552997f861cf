/*
 * Runs the hero along level 1 and checks its movement, pickups, deaths, jump points and the boss
 * area. Gestures pass from the swipe feeder through the touch pad to the hero's axes, and lifting
 * the finger posts CanControl, which allows the next action. Most tests start the run with
 * PlayerReady, place the hero shortly before the spot of interest and step the world until it gets
 * there. Outcomes are read from the hero's state and from the events and animator triggers the
 * scene records.
 */
#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "LevelOne.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/RoadMetrics.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeyBoolTrigger.h"
#include "game/shell/KeyTag.h"

using game::EventID;
using game::KeyBoolTrigger;
using game::RoadMetrics;
using game::testing::LevelOne;

namespace {

// Puts the hero on the road in `lane` at `z`, as if it had run there.
void Place(game::PlayerParrent& hero, int lane, float z) {
  // Position and lane number have to change together, because the next lane change starts from the
  // stored lane. Standing height keeps the hero from dropping or sinking on arrival.
  hero.transform().SetPosition({RoadMetrics::LaneX(lane), game::content::HeroStandHeight(), z});
  hero.currentLocal = lane;
}

// The first obstacle of level 1 across `lane`, the first gap of `hazard`.
const game::ObstacleData* FirstObstacleIn(int lane) {
  // The search follows the order of the level's list and gives null if no obstacle covers the
  // lane, so the caller asserts on the result first.
  for (const game::ObstacleData& o : LevelOne().obstacles) {
    if (std::find(o.lanes.begin(), o.lanes.end(), lane) != o.lanes.end()) return &o;
  }
  return nullptr;
}
// Null means that level 1 has no gap of this hazard.
const game::GapData* FirstGap(game::Hazard hazard) {
  for (const game::GapData& g : LevelOne().gaps) {
    if (g.hazard == hazard) return &g;
  }
  return nullptr;
}

// One gameplay scene per test; a test that needs another set-up makes its own GameScene.
class HeroRunTest : public ::testing::Test, public game::testing::GameScene {
 protected:
  void SetUp() override {
    ASSERT_FALSE(LevelOne().obstacles.empty()) << "level 1 did not load";
    Open(1);
  }

  // This member hides the free function of the same name, so the leading :: is needed to reach it.
  void Place(int lane, float z) { ::Place(*hero(), lane, z); }
  glm::vec3 At() const { return hero()->transform().position(); }
  float BodyHeight() const { return model()->BodyCollider->size().y; }
};

TEST_F(HeroRunTest, WaitsForTheTapPlusTheFlightThenRuns) {
  const glm::vec3 start = At();
  // A swipe made before the start is read into the axis but must not turn into a jump.
  Hold(0.0f, 40.0f);
  Step(5);
  EXPECT_FLOAT_EQ(hero()->verticalInput, 40.0f) << "axes are read before the run starts";
  Lift();
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::jump2), 0);
  game::EventDispatcherExtension::PostEvent(*manager, EventID::TabToStart);
  StepSeconds(4.0f);
  EXPECT_FALSE(hero()->isReady);
  EXPECT_FLOAT_EQ(At().z, start.z) << "nothing moves while the camera flies";
  EXPECT_EQ(Count(EventID::ReadyCamera), 0);
  // The flight ends somewhere between 4.0 and 4.1 s after the tap, so the two checks close in on
  // it from both sides.
  StepSeconds(0.1f);
  EXPECT_TRUE(hero()->isReady);
  EXPECT_TRUE(hero()->isCanControl);
  EXPECT_EQ(Count(EventID::ReadyCamera), 1);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::run), 1);
  StepSeconds(1.0f);
  // The run began at an unknown moment within the last 0.1 s, so it has lasted 1.0 to 1.1 s. The
  // check takes the middle, 1.05 s, and the tolerance covers the rest.
  EXPECT_NEAR(At().z - start.z, RoadMetrics::kRunSpeed * 1.05f, 0.15f);
}

TEST_F(HeroRunTest, PlayerReadyStartsAtOnce) {
  StartRunning();
  EXPECT_TRUE(hero()->isReady);
  EXPECT_EQ(Count(EventID::ReadyCamera), 1);
}

TEST_F(HeroRunTest, LaneChangeIsOneLaneSidewaysAndAheadWhateverTheSpeed) {
  StartRunning();
  // With the run stopped, the 0.7 units forward can only come from the lane change itself.
  hero()->isStopRunning = true;
  const glm::vec3 before = At();
  Swipe(-30.0f, 0.0f);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(At().x, before.x - 1.5f);
  EXPECT_NEAR(At().z, before.z + 0.7f, 1e-4f);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::turnR), 1) << "the left change plays turnR";

  hero()->isStopRunning = false;
  Swipe(30.0f, 0.0f);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(At().x, before.x);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::turnL), 1);
}

TEST_F(HeroRunTest, LanesStopAtTheRoadsEdges) {
  StartRunning();
  const struct {
    float swipe;
    // The second swipe left and the second one right ask for a lane beyond the edge and leave the
    // hero where it is.
    int lane;
  } steps[] = {{-30, -1}, {-30, -1}, {30, 0}, {30, 1}, {30, 1}, {-30, 0}};
  for (const auto& s : steps) {
    Swipe(s.swipe, 0.0f);
    // The wait lets each lane change finish, since a swipe during one could be refused and upset
    // the sequence.
    StepSeconds(0.4f);
    EXPECT_EQ(hero()->currentLocal, s.lane);
    EXPECT_NEAR(At().x, RoadMetrics::LaneX(s.lane), 1e-4f);
  }
}

// A gesture needs more than 5 on its own axis and a lead of more than 5 over the other. So -6
// against 1 fails with a lead of exactly 5, while -6 against 0.9 leads by 5.1 and changes lane.
TEST(HeroGestureTest, GesturesNeedMoreThanFiveOnTheDominantAxis) {
  const struct {
    float h, v;
    int lane;
    int jumps;
  } cases[] = {
      {-5.0f, 0.0f, 0, 0},    // exactly -5
      {-5.01f, 0.0f, -1, 0},  // just past
      {-6.0f, 1.0f, 0, 0},    // axes differ by exactly 5
      {-6.0f, 0.9f, -1, 0},  {0.0f, 5.0f, 0, 0},
      {0.5f, 5.6f, 0, 1},    {4.0f, -9.0f, 0, 0},  // differ by 5 the other way
  };
  for (const auto& c : cases) {
    game::testing::GameScene s;
    s.Open(1);
    s.StartRunning();
    // The swipe is held for a single frame, so the hero has just one reading to act on.
    s.Swipe(c.h, c.v, 1);
    EXPECT_EQ(s.hero()->currentLocal, c.lane) << c.h << ", " << c.v;
    EXPECT_EQ(s.CountTrigger(KeyBoolTrigger::jump2), c.jumps) << c.h << ", " << c.v;
    EXPECT_EQ(s.CountTrigger(KeyBoolTrigger::slide), 0) << c.h << ", " << c.v;
  }
}

TEST_F(HeroRunTest, OneActionPerSwipeUntilTheFingerLifts) {
  StartRunning();
  Hold(0.0f, -30.0f);
  // Once the slide is over, only isTurned still holds back a second one, and it stays set until
  // the finger lifts.
  StepSeconds(1.5f);  // longer than the slide itself
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::slide), 1);
  EXPECT_TRUE(hero()->isTurned);
  Lift();
  Step();
  EXPECT_FALSE(hero()->isTurned);
  Swipe(0.0f, -30.0f);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::slide), 2);

  // A held sideways swipe changes one lane, even after the turn animation unlocks.
  StepSeconds(1.1f);
  Hold(-30.0f, 0.0f);
  // A full second leaves time for further lane changes, yet the hero must have moved by only one.
  StepSeconds(1.0f);
  Lift();
  EXPECT_EQ(hero()->currentLocal, -1);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::turnR), 1);
}

TEST_F(HeroRunTest, JumpWaitsForTheLastJumpToEnd) {
  StartRunning();
  Swipe(0.0f, 30.0f);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::jump2), 1);
  EXPECT_FALSE(hero()->isEndAnim);
  EXPECT_GT(hero()->_rigidbody->velocity().y, 5.0f);
  // The finger has been lifted, so isTurned is clear and only the unfinished jump animation
  // refuses this swipe.
  Swipe(0.0f, 30.0f);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::jump2), 1) << "refused while the jump still plays";
  StepSeconds(0.75f);
  EXPECT_TRUE(hero()->isEndAnim) << "the jump clip's end event";
  Swipe(0.0f, 30.0f);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::jump2), 2);
}

TEST_F(HeroRunTest, JumpReachesAboutTwoUnits) {
  StartRunning();
  const float ground = At().y;
  Swipe(0.0f, 30.0f, 1);
  float peak = ground;
  // Sixty frames are one second, enough for the whole arc, so the loop catches the peak and also
  // ends with the hero on the ground.
  for (int i = 0; i < 60; ++i) {
    Step();
    peak = std::max(peak, At().y);
  }
  EXPECT_NEAR(peak - ground, 2.0f, 0.2f);
  EXPECT_NEAR(At().y, ground, 0.02f) << "back on the road";
  EXPECT_TRUE(hero()->onGround);
}

TEST_F(HeroRunTest, SlideKeepsTheLowBodyForOneSecond) {
  StartRunning();
  const float ground = At().y;
  Swipe(0.0f, -30.0f, 1);
  // Height and centre change together: a body 0.26 high around 0.45 covers 0.32 to 0.58, which
  // leaves its lower edge clear of the feet.
  EXPECT_FLOAT_EQ(BodyHeight(), 0.26f);
  EXPECT_FLOAT_EQ(model()->BodyCollider->center().y, 0.45f);
  StepSeconds(0.9f);
  EXPECT_FLOAT_EQ(BodyHeight(), 0.26f);
  EXPECT_NEAR(At().y, ground, 0.02f) << "the foot pad holds the hero up while low";
  // With the frames of the swipe itself, the slide has now lasted a little more than its one
  // second.
  StepSeconds(0.15f);
  EXPECT_FLOAT_EQ(BodyHeight(), game::Player::kNormalSizeY);
  EXPECT_FLOAT_EQ(model()->BodyCollider->center().y, game::Player::kNormalCenterY);

  // A lane change during the slide stands the hero up at once.
  Swipe(0.0f, -30.0f, 1);
  Lift();
  Step();
  Swipe(-30.0f, 0.0f, 1);
  EXPECT_FLOAT_EQ(BodyHeight(), game::Player::kNormalSizeY);
}

// Each lane change in the air holds the hero's height for its 0.2 s; a second one as the feet come
// down used to leave it falling fast enough to sink into the road, where a jump could stick.
TEST_F(HeroRunTest, LaneChangesInTheAirLandOnTheRoadAndTheNextJumpRises) {
  StartRunning();
  const float ground = At().y;
  Swipe(0.0f, 30.0f, 1);
  // The hero is well off the ground by now, so the first lane change happens in the air.
  StepSeconds(0.3f);
  Swipe(-30.0f, 0.0f, 1);
  // The second change just before the feet come down, when the fall is fastest.
  for (int i = 0; i < 60 && !(At().y < ground + 0.5f && hero()->_rigidbody->velocity().y < 0.0f);
       ++i) {
    Step();
  }
  Swipe(30.0f, 0.0f, 1);
  // The lowest point over the next second is tracked, because the final height alone would hide a
  // hero that sank and sprang back.
  float lowest = At().y;
  for (int i = 0; i < 60; ++i) {
    Step();
    lowest = std::min(lowest, At().y);
  }
  ASSERT_EQ(hero()->currentLocal, 0);
  // A hard landing dips a little into the road and springs back; sunk, the hero dropped 0.4.
  EXPECT_GT(lowest, ground - 0.25f) << "the feet come down on the road, not through it";
  EXPECT_NEAR(At().y, ground, 0.02f);
  EXPECT_TRUE(hero()->onGround);
  float peak = At().y;
  Swipe(0.0f, 30.0f, 1);
  for (int i = 0; i < 30; ++i) {
    Step();
    peak = std::max(peak, At().y);
  }
  // The limit is looser than for a jump from a calm run, since the point here is that the hero
  // leaves the road at all.
  EXPECT_GT(peak - ground, 1.5f);
}

TEST_F(HeroRunTest, GoldPaysFiveAndDisappears) {
  // Level 1 opens with a line of coins in the centre lane, where the hero starts.
  ASSERT_FALSE(LevelOne().gold.empty());
  const game::GoldRunData& run = LevelOne().gold.front();
  ASSERT_EQ(run.lane, 0);
  ASSERT_EQ(run.shape, game::GoldShape::Line);
  // The last of n coins lies n - 1 gaps after the first: five coins from z 10, spaced 2 apart, end
  // at 18.
  const float lastCoin = run.z + static_cast<float>(run.count - 1) * run.spacing;
  // The saved total is compared as a difference, while the level's own count can be read directly.
  const int goldBefore = game::GoldManager::Gold();
  StartRunning();
  // The run is timed to end 1.5 units past the last coin, so every coin of the line has been
  // reached.
  StepSeconds((lastCoin + 1.5f - LevelOne().start) / RoadMetrics::kRunSpeed);
  EXPECT_EQ(manager->GoldHasGot, 5 * run.count);
  EXPECT_EQ(game::GoldManager::Gold() - goldBefore, 5 * run.count);
  EXPECT_EQ(Count(EventID::UpdateCoin), run.count);
  // A coin still in the world must lie ahead of the hero, give or take half a unit for the one it
  // is just touching.
  for (engine::SceneObject* coin : world.FindAllWithTag(game::KeyTag::Gold)) {
    EXPECT_GT(coin->transform().position().z, At().z - 0.5f) << "picked coins are gone";
  }
}

TEST_F(HeroRunTest, AnObstacleKillsOnce) {
  const game::ObstacleData* obstacle = FirstObstacleIn(0);
  ASSERT_NE(obstacle, nullptr);
  StartRunning();
  Place(0, obstacle->z.from - 6.0f);
  StepSeconds(1.5f);
  EXPECT_TRUE(hero()->isDie);
  EXPECT_EQ(Count(EventID::Lose), 1);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::die2), 1);
  EXPECT_EQ(device.vibrations, 1);
  const float z = At().z;
  StepSeconds(1.0f);
  EXPECT_NEAR(At().z, z, 0.05f) << "a dead hero stops";
  // Clearing isDie takes away the hero's own guard, so the count can only stay at 1 if the loss is
  // held back by something else as well.
  hero()->isDie = false;  // even running on into it again counts for nothing
  hero()->isStopRunning = false;
  Place(0, obstacle->z.from - 2.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(Count(EventID::Lose), 1);
}

TEST_F(HeroRunTest, DeathLandsAsAnImpact) {
  StartRunning();
  Place(0, 30.0f);  // the block of lanes 0 and 1 from z 36
  // Stepping frame by frame stops at the moment of death, because the slowed time to be checked
  // lasts only briefly.
  for (int frame = 0; frame < 120 && !hero()->isDie; ++frame) Step();
  ASSERT_TRUE(hero()->isDie);
  const float hitZ = At().z;
  EXPECT_LT(engine::Time::timeScale, 0.1f) << "the world holds still for a beat";
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  // The hero runs toward larger z, so being thrown back means ending kKnockBack units below the
  // point of impact.
  EXPECT_NEAR(At().z, hitZ - game::PlayerParrent::kKnockBack, 0.1f) << "thrown back off the block";
}

// Water uses the die1 animation where an obstacle uses die2, so the trigger tells the two kinds of
// death apart.
TEST_F(HeroRunTest, ADeadlyObjectKillsOnceWithTypeOne) {
  const game::GapData* water = FirstGap(game::Hazard::Water);
  ASSERT_NE(water, nullptr);
  StartRunning();
  Place(0, water->z.from + 2.0f);
  StepSeconds(2.0f);
  EXPECT_TRUE(hero()->isDie);
  EXPECT_EQ(Count(EventID::Lose), 1);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::die1), 1);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::die2), 0);
}

TEST_F(HeroRunTest, AJumpPointCutsALaneChangeShort) {
  ASSERT_FALSE(LevelOne().jumpPoints.empty());
  StartRunning();
  Place(0, LevelOne().jumpPoints.front().z - 1.3f);  // the lane change is still under way there
  Hold(30.0f, 0.0f);
  game::PlayerParrent& h = *hero();
  float xBeforeRide = 0.0f;
  // The sideways position is saved before each step, so it ends as the last one before the ride
  // moves the hero.
  for (int i = 0; i < 30 && !h.isJumpPlatform; ++i) {
    xBeforeRide = At().x;
    Step();
  }
  Lift();
  ASSERT_TRUE(h.isJumpPlatform);
  EXPECT_GT(xBeforeRide, 0.1f);
  // A finished change would stand at 1.5, so a value between 0.1 and 1.4 proves that it was cut
  // short.
  EXPECT_LT(xBeforeRide, 1.4f) << "the ride must start mid-change";
  StepSeconds(0.3f);
  EXPECT_FALSE(h.tweenTepm.IsActive());
  // These are positions relative to the jump point, which is the hero's parent during the ride. A
  // lane tween still running would pull x away from 0.
  EXPECT_NEAR(h.transform().localPosition().x, 0.0f, 1e-4f) << "the lane tween no longer pulls";
  EXPECT_NEAR(h.transform().localPosition().y, 1.0f, 1e-4f);
}

TEST(HeroJumpPointTest, CarriesTheHeroAndLandsItInTheCentreLane) {
  ASSERT_FALSE(LevelOne().jumpPoints.empty()) << "level 1 did not load";
  const game::JumpPointData& jump = LevelOne().jumpPoints.front();
  game::testing::GameScene s;
  // The tutorial is left undone, so the hero starts without control and the landing has to be what
  // grants it.
  s.Open(1, false);
  s.StartRunning();
  EXPECT_FALSE(s.hero()->isCanControl) << "the first play starts without control";
  // Starting in the right lane makes the later check for lane 0 and x 0 meaningful.
  Place(*s.hero(), 1, jump.z - 4.0f);
  s.StepSeconds(0.6f);
  game::PlayerParrent& h = *s.hero();
  ASSERT_TRUE(h.isJumpPlatform);
  EXPECT_FALSE(h._rigidbody->useGravity());
  EXPECT_EQ(h.transform().parent()->gameObject().name(), "JumpPoint");
  // The event is posted once on boarding and once more on landing, hence the 2 further down.
  EXPECT_EQ(s.Count(EventID::JumpPlatform), 1);
  s.StepSeconds(0.5f);
  EXPECT_GT(h.transform().position().y, 2.5f) << "carried, not falling";
  s.StepSeconds(1.2f);
  EXPECT_FALSE(h.isJumpPlatform);
  EXPECT_TRUE(h.isCanControl) << "landing gives control back, even on the first play";
  EXPECT_FALSE(h.isTurned);
  EXPECT_TRUE(h._rigidbody->useGravity());
  EXPECT_EQ(h.currentLocal, 0);
  // The hero has to return to the level object on landing, or it would stay attached to the jump
  // point that carried it.
  EXPECT_EQ(h.transform().parent()->gameObject().name(), "Level1");
  EXPECT_NEAR(h.transform().position().x, 0.0f, 1e-4f);
  EXPECT_EQ(s.Count(EventID::JumpPlatform), 2);
  EXPECT_EQ(s.CountTrigger(KeyBoolTrigger::down1), 1);
  s.StepSeconds(0.5f);
  EXPECT_TRUE(h.onGround);
  EXPECT_GT(h.transform().position().z, jump.land);

  // Back over the used jump point: nothing.
  h.transform().SetPosition({0.0f, game::content::HeroStandHeight(), jump.z - 3.0f});
  s.StepSeconds(1.0f);
  EXPECT_FALSE(h.isJumpPlatform);
  EXPECT_EQ(s.Count(EventID::JumpPlatform), 2);
}

TEST_F(HeroRunTest, BossAreaStartsTheFightOnceAndCentresTheHero) {
  StartRunning();
  // From lane 1 a single lane change is enough to reach the centre, where the fight is expected to
  // begin.
  Place(1, LevelOne().boss.trigger - 4.0f);
  StepSeconds(1.0f);
  game::PlayerParrent& h = *hero();
  EXPECT_EQ(Count(EventID::OnFightBoss), 1);
  EXPECT_TRUE(h.isFightWithBoss);
  EXPECT_TRUE(h.isStopRunning);
  EXPECT_FALSE(h.isCanControl);
  EXPECT_NEAR(At().x, 0.0f, 1e-4f) << "one lane change toward the centre";
  EXPECT_FLOAT_EQ(h.posOnFightBoss.x, 0.0f);
  EXPECT_FALSE(model()->animatorPlayer->GetBool(KeyBoolTrigger::playing));
  StepSeconds(3.0f);
  EXPECT_TRUE(h.isCanControl) << "control comes back 3 s in once the tutorial is done";

  // A roll turns the arena; the hero stays where it stands.
  const glm::vec3 fightAt = At();
  Swipe(-30.0f, 0.0f);
  StepSeconds(0.3f);
  EXPECT_EQ(Count(EventID::TurnLeftBoss), 1);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::rollLeft), 1);
  // During the fight the lane number changes without the hero moving, so it no longer tells where
  // the hero stands on the road.
  EXPECT_EQ(h.currentLocal, -1);
  EXPECT_NEAR(glm::distance(At(), fightAt), 0.0f, 1e-4f);
  StepSeconds(0.5f);

  h.transform().SetPosition({0.0f, At().y, 368.0f});
  // Running on once more must not post OnFightBoss a second time.
  h.isStopRunning = false;
  StepSeconds(0.6f);
  EXPECT_EQ(Count(EventID::OnFightBoss), 1);
}

TEST_F(HeroRunTest, DestroyingTheLevelDropsEveryoneElsesListenersOfTheHerosEvents) {
  const EventID dropped[] = {EventID::CanControl, EventID::Attack,         EventID::JumpPlatform,
                             EventID::OnHeroHit,  EventID::TabToStart,     EventID::BossHit,
                             EventID::AttackBoss, EventID::TurnLeftBoss,   EventID::TurnRightBoss,
                             EventID::UpdateCoin, EventID::PlayerReady,    EventID::Lose,
                             EventID::Win,        EventID::UpdateDataHero, EventID::OnFightBoss};
  std::vector<EventID> heard;
  // The list is captured by reference and the id by value: the list outlives the callbacks, but
  // the parameter is gone as soon as this lambda returns.
  auto listen = [&](EventID id) {
    game::EventDispatcherExtension::RegisterListener(
        *manager, id,
        game::EventCallback(
            *manager, [&heard, id](engine::Behaviour*, const std::any&) { heard.push_back(id); }));
  };
  for (EventID id : dropped) listen(id);
  // This event isn't in the dropped list, so it shows that the manager's listeners are not simply
  // all removed.
  listen(EventID::ReadyCamera);
  manager->DestroyLevel();
  // The frames let the destruction of the level finish before the events are posted again.
  Step(2);
  for (EventID id : dropped) game::EventDispatcherExtension::PostEvent(*manager, id);
  game::EventDispatcherExtension::PostEvent(*manager, EventID::ReadyCamera);
  EXPECT_EQ(heard, std::vector<EventID>{EventID::ReadyCamera}) << "other events keep theirs";
}

}  // namespace
