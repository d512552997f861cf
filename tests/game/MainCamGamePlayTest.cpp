/*
 * Takes the camera through a level by posting the game's events and reading where it stands after
 * a set time. A tap starts the flight from the menu view to a spot behind the hero, ReadyCamera
 * hands over to the follow rig, and rides, the boss fight and death change the framing. BackHome
 * and RePlay can cut in at various moments and must leave the camera at the right starting point.
 * The waits are part of the tests: most let a move finish, and a few stop in the middle of one on
 * purpose.
 */
#include <any>
#include <array>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "HudSceneFixture.h"
#include "engine/anim/CameraFollowRig.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPath.h"
#include "game/shell/EventDispatcher.h"

namespace game {
namespace {

class MainCamGamePlayTest : public testing::HudSceneFixture {
 protected:
  glm::vec3 CamPos() { return cam().transform().position(); }
  // Angles may come back in the range 0 to 360, so a slight look upwards such as 350 is turned
  // into -10.
  float Pitch() {
    const float x = cam().transform().localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }
  float Tilt() { return cam().lookAtConstraint->rotationOffset.x; }
  // Tap to start, then the hero's ReadyCamera 4.05 s later.
  void RunToFollow() {
    hud().TabToStart();
    StepSeconds(4.05f);
    Post(EventID::ReadyCamera);
    // The hand-over to the rig takes time after the event; tests that want it still pending wait
    // less.
    StepSeconds(1.6f);
  }
};

TEST_F(MainCamGamePlayTest, FlightPlaysFromItsStartAndIsRestartedAfterBackHome) {
  Open();
  MainCamGamePlay& c = cam();
  ASSERT_EQ(c.flightPath->waypoints.size(), 5u);
  EXPECT_EQ(c.choosePos, c.flightPath->waypoints[4]);
  EXPECT_EQ(c.lookAtConstraint->sourceCount(), 1) << "the hero became the look-at source";
  EXPECT_EQ(c.followRig->targetCount(), 1);
  EXPECT_EQ(CamPos(), c.originPos);

  // The second round shows that BackHome really resets the flight, the tilt and the look-at, since
  // it starts from what the first one left.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    hud().TabToStart();
    StepSeconds(0.15f);
    EXPECT_TRUE(c.flightPath->isPlaying());
    EXPECT_LT(glm::distance(CamPos(), c.originPos), 0.3f) << "the flight starts at the menu view";
    StepSeconds(3.5f);
    EXPECT_LT(glm::distance(CamPos(), c.choosePos), 1e-3f) << "and ends behind the hero";
    StepSeconds(0.7f);
    EXPECT_LE(Tilt(), MainCamGamePlay::kTiltLimit) << "the tilt ran from 0 down to -12";
    // The tilt goes down in steps and stops at the first value at or past the limit, so it may
    // overshoot by less than one step.
    EXPECT_GT(Tilt(), MainCamGamePlay::kTiltLimit - MainCamGamePlay::kTiltStep);

    Post(EventID::ReadyCamera);
    StepSeconds(2.0f);
    EXPECT_TRUE(c.followRig->enabled());
    EXPECT_FALSE(c.lookAtConstraint->constraintActive);

    Post(EventID::BackHome);
    StepSeconds(0.75f);
    EXPECT_EQ(CamPos(), c.originPos) << "back at the menu view, looking at the new hero";
    EXPECT_FALSE(c.followRig->enabled());
    EXPECT_TRUE(c.lookAtConstraint->constraintActive);
    EXPECT_EQ(c.lookAtConstraint->rotationOffset, glm::vec3(0.0f));
    EXPECT_TRUE(c.isBackHome) << "kept for the next flight";
  }
}

TEST_F(MainCamGamePlayTest, EachLevelStartKeepsOneCameraListenerPerEvent) {
  Open();
  StepSeconds(1.0f);
  // Taken once the first level is up. If a level start added a listener without dropping the old
  // one, the five starts below would raise the count.
  const int before = EventDispatcher::Instance()->CallbackCount(EventID::ReadyCamera);
  for (int i = 0; i < 5; ++i) {
    Post(i % 2 == 0 ? EventID::BackHome : EventID::RePlay);
    StepSeconds(1.0f);
  }
  EXPECT_EQ(EventDispatcher::Instance()->CallbackCount(EventID::ReadyCamera), before);
}

TEST_F(MainCamGamePlayTest, ReplayPutsTheCameraAtWaypointFourWithoutAFlight) {
  Open();
  RunToFollow();
  // Remembered from the run, as a replay is expected to leave the tilt alone instead of resetting
  // it.
  const float tilt = Tilt();
  Post(EventID::RePlay);
  StepSeconds(0.7f);
  MainCamGamePlay& c = cam();
  EXPECT_EQ(CamPos(), c.choosePos);
  EXPECT_FALSE(c.isRePlay);
  EXPECT_FALSE(c.followRig->enabled());
  EXPECT_FALSE(c.flightPath->isPlaying());
  StepSeconds(1.0f);
  EXPECT_EQ(CamPos(), c.choosePos) << "nothing moves it until the hero is ready";
  EXPECT_EQ(Tilt(), tilt) << "no tilt without a tap";

  Post(EventID::ReadyCamera);
  StepSeconds(1.6f);
  EXPECT_NEAR(Pitch(), MainCamGamePlay::kRunPitch, 1e-3f);
  EXPECT_TRUE(c.followRig->enabled());
}

TEST_F(MainCamGamePlayTest, LandingRestoresPitchAndSmoothnessWhicheverWayTheRideWent) {
  Open();
  RunToFollow();
  EXPECT_NEAR(Pitch(), 11.0f, 1e-3f);
  EXPECT_FLOAT_EQ(cam().followRig->horizontalFollowSmoothness, 0.2f);
  struct Ride {
    bool isUp;
    float pitch;
  };
  // The rides run one after the other on the same camera, so the second also starts from what the
  // first landing restored.
  for (const Ride ride : {Ride{true, 35.0f}, Ride{false, 0.0f}}) {
    SCOPED_TRACE(ride.isUp);
    // The first flag is true at take-off and false on landing; the second tells whether the ride
    // goes up. The landing passes the direction too, yet must give the same pitch both ways.
    Post(EventID::JumpPlatform, std::array<bool, 2>{true, ride.isUp});
    StepSeconds(1.1f);
    EXPECT_NEAR(Pitch(), ride.pitch, 1e-3f);
    EXPECT_FLOAT_EQ(cam().followRig->horizontalFollowSmoothness, 0.35f);
    Post(EventID::JumpPlatform, std::array<bool, 2>{false, ride.isUp});
    StepSeconds(1.1f);
    EXPECT_NEAR(Pitch(), 11.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam().followRig->horizontalFollowSmoothness, 0.2f);
  }
}

TEST_F(MainCamGamePlayTest, BossFramingLastsTheLevelAndDeathStopsTheFollow) {
  Open();
  RunToFollow();
  Post(EventID::OnFightBoss);
  StepSeconds(2.2f);
  engine::CameraFollowRig& rig = *cam().followRig;
  ASSERT_NE(rig.GetTarget(0), nullptr);
  EXPECT_EQ(rig.GetTarget(0)->offset, MainCamGamePlay::kBossOffset);
  EXPECT_FLOAT_EQ(rig.horizontalFollowSmoothness, 0.1f);
  EXPECT_NEAR(Pitch(), 17.5f, 1e-3f);

  Post(EventID::Lose);
  // Checked with no frame in between: the target has to go as part of the event itself.
  EXPECT_EQ(rig.targetCount(), 0);
  const glm::vec3 stopped = CamPos();
  // The hero is pushed 5 units ahead by hand, and a camera still following would go after him.
  host().playerParrent->transform().Translate({0.0f, 0.0f, 5.0f});
  StepSeconds(0.5f);
  EXPECT_LT(glm::distance(CamPos(), stopped), 1e-3f) << "the hero falls out of view";

  Post(EventID::BackHome);
  StepSeconds(0.75f);
  ASSERT_EQ(rig.targetCount(), 1);
  // The boss framing must not leak into the rebuilt level.
  EXPECT_EQ(rig.GetTarget(0)->offset, MainCamGamePlay::kRunOffset);
}

// Home pressed from the pause panel just after the run began: the hand-over to the rig that
// was still pending must not pull the camera off the menu view of the rebuilt level.
TEST_F(MainCamGamePlayTest, HomeSoonAfterTheRunStartsKeepsTheMenuView) {
  Open();
  hud().TabToStart();
  StepSeconds(4.05f);
  Post(EventID::ReadyCamera);
  // Far less than the 1.6 s that RunToFollow allows for the hand-over, so it is still pending when
  // home is pressed.
  StepSeconds(0.3f);
  Post(EventID::BackHome);
  // Long enough for a hand-over that was not cancelled to show itself.
  StepSeconds(2.0f);
  MainCamGamePlay& c = cam();
  EXPECT_FALSE(c.followRig->enabled());
  EXPECT_EQ(CamPos(), c.originPos);
  EXPECT_TRUE(c.lookAtConstraint->constraintActive);

  hud().TabToStart();
  StepSeconds(0.15f);
  EXPECT_LT(glm::distance(CamPos(), c.originPos), 0.3f) << "the flight starts at the menu view";
  StepSeconds(3.5f);
  EXPECT_LT(glm::distance(CamPos(), c.choosePos), 1e-3f);
}

// Home from the pause panel while the boss-fight shake is still running.
TEST_F(MainCamGamePlayTest, HomeDuringAShakeComesBackToTheExactMenuView) {
  Open();
  RunToFollow();
  Post(EventID::OnFightBoss);
  // Home has to interrupt the shake, so this wait is much shorter than the 2.2 s the boss framing
  // gets in the test above.
  StepSeconds(0.3f);
  Post(EventID::BackHome);
  StepSeconds(3.0f);
  // A rest position taken in the middle of the shake would leave a lasting offset, hence the tight
  // limit.
  EXPECT_LT(glm::distance(CamPos(), cam().originPos), 1e-4f);
}

TEST_F(MainCamGamePlayTest, ShakesOnSectorStrikesAndSettlesBack) {
  Open();
  const glm::vec3 rest = CamPos();
  Post(EventID::ShakeCamera, 1.0f);
  StepSeconds(0.2f);
  EXPECT_GT(glm::distance(CamPos(), rest), 0.01f);
  StepSeconds(1.0f);
  EXPECT_LT(glm::distance(CamPos(), rest), 1e-3f);
}

}  // namespace
}  // namespace game
