/*
 * Checks a camera rig that follows targets, together with constraints that turn objects toward
 * sources. A fixture sets up a camera and two heroes with smoothing off, so one frame puts the
 * camera exactly where the arithmetic says. The rig sets the position, then a shake may add to it
 * and a look constraint aims from the result, so the order within a frame decides the outcome.
 */
#include <gtest/gtest.h>

#include "engine/anim/AimConstraint.h"
#include "engine/anim/CameraFollowRig.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class FollowTest : public ::testing::Test {
 protected:
  // The body runs after the members below have been initialised, so it can use camera, rig and the
  // heroes.
  FollowTest() {
    camera.transform().SetPosition({3, 0, 0});
    rig.horizontalFollowSmoothness = 0.0f;
    rig.verticalFollowSmoothness = 0.0f;
    heroA.transform().SetPosition({0, 0, 10});
    heroB.transform().SetPosition({0, 2, 20});
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }

  World world;
  SceneObject& camera = world.CreateObject("Camera");
  CameraFollowRig& rig = camera.AddBehaviour<CameraFollowRig>();
  SceneObject& heroA = world.CreateObject("A");
  SceneObject& heroB = world.CreateObject("B");
};

TEST_F(FollowTest, TwoTargetsThenOneWhenTheOtherIsDestroyed) {
  rig.AddTarget(heroA, 1, 1, 0, {-9, 6});
  rig.AddTarget(heroB, 1, 1, 0, {-9, 6});
  Step();
  // The mean of (10 - 9, 0 + 6) and (20 - 9, 2 + 6) on z and y; x is not a follow axis.
  ExpectNear(camera.transform().position(), {3, 7, 6});

  world.Destroy(&heroB);
  // The destroyed hero goes at the end of the first frame; the second lets the rig settle on the
  // one that is left, at z = 10 - 9 = 1.
  Step(2);
  EXPECT_EQ(rig.targetCount(), 1);
  ASSERT_NE(rig.GetTarget(0), nullptr);
  EXPECT_EQ(rig.GetTarget(0)->target.get(), &heroA);
  ExpectNear(camera.transform().position(), {3, 6, 1});

  // GetTarget gives access to the live entry, so the new offset counts from the next frame: 30 -
  // 10.5 = 19.5.
  rig.GetTarget(0)->offset = {-10.5f, 6};
  heroA.transform().SetPosition({0, 0, 30});
  Step();
  ExpectNear(camera.transform().position(), {3, 6, 19.5f});

  rig.RemoveAllTargets();
  heroA.transform().SetPosition({0, 0, 60});
  Step(5);
  ExpectNear(camera.transform().position(), {3, 6, 19.5f});  // stops where it is
}

TEST_F(FollowTest, SmoothnessEnableAndReset) {
  // Just the horizontal axis is smoothed here, so y still reaches 6 in the first frame while z is
  // on its way.
  rig.horizontalFollowSmoothness = 0.2f;
  rig.AddTarget(heroA, 1, 1, 0, {-9, 6});
  Step();
  const float z1 = camera.transform().position().z;
  EXPECT_GT(z1, 0.0f);
  EXPECT_LT(z1, 1.0f);  // eases toward z = 1 rather than jumping
  EXPECT_FLOAT_EQ(camera.transform().position().y, 6.0f);
  Step(100);
  EXPECT_NEAR(camera.transform().position().z, 1.0f, 1e-3f);

  rig.SetEnabled(false);
  camera.transform().SetPosition({3, 0, -20});
  heroA.transform().SetPosition({0, 0, 40});
  Step(5);
  ExpectNear(camera.transform().position(), {3, 0, -20});  // disabled: left alone

  rig.SetEnabled(true);
  // The goal is now z = 40 - 9 = 31, which is 51 units off. Covering less than 5 of them in one
  // frame shows an ease that begins from rest.
  rig.ResetMovement();
  Step();
  const float z2 = camera.transform().position().z;
  EXPECT_GT(z2, -20.0f);
  EXPECT_LT(z2, -15.0f);  // from where it stood, with no speed carried over
}

TEST_F(FollowTest, AShakeRidesOnTopOfTheFollowAndEndsOnIt) {
  rig.AddTarget(heroA, 1, 1, 0, {-9, 6});
  Step();
  Tween::ShakePosition(camera.transform(), 0.5f, {1, 10, 1}, 25, 90, false, true);
  // Five frames are 0.1 s into a shake of 0.5 s. The next 25 take it to 0.6 s, past its end, and
  // no offset may remain although the rig wrote the position all along.
  Step(5);
  EXPECT_GT(glm::length(camera.transform().position() - glm::vec3(3, 6, 1)), 1e-3f);
  Step(25);
  ExpectNear(camera.transform().position(), {3, 6, 1}, 1e-3f);
}

TEST_F(FollowTest, LookAtAimsFromWhereTheRigPutTheCamera) {
  auto& look = camera.AddBehaviour<LookAtConstraint>();
  rig.AddTarget(heroA, 1, 1, 0, {-9, 6});
  look.AddSource(heroA);
  Step();
  // The rig moved the camera to (3, 6, 1) first; the look follows from there.
  const glm::vec3 toHero = glm::normalize(glm::vec3(0, 0, 10) - glm::vec3(3, 6, 1));
  ExpectNear(camera.transform().forward(), toHero);

  look.rotationOffset = {-12, 0, 0};  // tilt up in the camera's own space
  Step();
  EXPECT_GT(camera.transform().forward().y, toHero.y + 0.1f);

  look.constraintActive = false;
  const glm::quat held = camera.transform().rotation();
  heroA.transform().SetPosition({10, 0, 10});
  // Without targets the camera stays put, so the exact comparison of rotations is about the
  // constraint alone.
  rig.RemoveAllTargets();
  Step();
  EXPECT_EQ(camera.transform().rotation(), held);

  look.constraintActive = true;
  look.rotationOffset = {0, 0, 0};
  look.RemoveSource(0);
  look.AddSource(heroA, 1);
  // Equal weights aim at the midpoint, (5, 1, 15).
  look.AddSource(heroB, 1);  // mean of (10, 0, 10) and (0, 2, 20)
  Step();
  ExpectNear(camera.transform().forward(),
             glm::normalize(glm::vec3(5, 1, 15) - camera.transform().position()));
}

TEST_F(FollowTest, AimTurnsAHealthBarToFaceTheCamera) {
  SceneObject& bar = world.CreateObject("HpBar", &heroA);
  auto& aim = bar.AddBehaviour<AimConstraint>();
  // The bar's -z side is to face the camera. The camera lies toward +x from the bar, so the bar's
  // forward points the other way, to (-1, 0, 0).
  aim.aimVector = {0, 0, -1};
  aim.AddSource(camera);
  heroA.transform().SetEulerAngles({0, 70, 0});  // the parent's turn must not matter
  camera.transform().SetPosition({10, 0, 10});
  Step();
  ExpectNear(bar.transform().forward(), {-1, 0, 0});
  ExpectNear(bar.transform().up(), {0, 1, 0});
}

}  // namespace
