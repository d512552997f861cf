/*
 * Checks tweens by running a world in fixed steps of 0.1 s and comparing positions, angles and
 * callback counts with values worked out by hand. Durations are chosen so that they end on a whole
 * number of steps, and linear easing is set where values in the middle matter. A handle outlives
 * its tween: once the tween is finished, killed or has lost its target, the handle reads false and
 * calls on it do nothing. The easing curves are tested on their own as plain functions, and
 * waypoint paths through a fixture built on the tween one.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.1f;

class TweenTest : public ::testing::Test {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }
  Transform& NewObject(const char* name, glm::vec3 position = glm::vec3(0.0f)) {
    Transform& t = world.CreateObject(name).transform();
    t.SetLocalPosition(position);
    return t;
  }
  // Angle between two Euler y values, in -180..180.
  static float DeltaY(float a, float b) {
    // Adding 540 = 360 + 180 keeps the argument of fmod positive for ordinary angles, as fmod
    // takes the sign of its argument. For 350 and 10: 340 + 540 = 880, the remainder is 160, and
    // minus 180 gives -20.
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return d;
  }

  World world;
};

struct TimingCase {
  UpdateMode mode;
  float timeScale;
  int framesToFinish;  // 0: never within the run
};

TEST_F(TweenTest, TimingFollowsTimeScaleOrRealTime) {
  // At scale 0.4 a frame of 0.1 s advances a scaled tween by 0.04 s, so one second takes 25
  // frames. Real time ignores the scale and takes 10, even at scale 0.
  const std::vector<TimingCase> cases = {
      {UpdateMode::Scaled, 1.0f, 10},   {UpdateMode::Scaled, 0.4f, 25},
      {UpdateMode::Scaled, 0.0f, 0},    {UpdateMode::Realtime, 1.0f, 10},
      {UpdateMode::Realtime, 0.4f, 10}, {UpdateMode::Realtime, 0.0f, 10},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << static_cast<int>(c.mode) << " scale " << c.timeScale);
    Transform& t = NewObject("mover");
    int completions = 0;
    Tween::LocalMove(t, {10.0f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(c.mode)
        .OnComplete([&] { ++completions; });
    Time::timeScale = c.timeScale;
    // A tween that must never finish is watched for 40 frames, longer than the slowest one that
    // does.
    const int run = c.framesToFinish == 0 ? 40 : c.framesToFinish;
    Step(run - 1);
    EXPECT_EQ(completions, 0);
    if (c.framesToFinish == 0) {
      Step();
      EXPECT_EQ(completions, 0);
      EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    } else {
      // One frame before the end. At scale 0.4 that is 24 of 25 frames, so x = 9.6.
      EXPECT_NEAR(t.localPosition().x, 10.0f * (run - 1) / run, 1e-3f);
      Step();
      EXPECT_EQ(completions, 1);
      EXPECT_FLOAT_EQ(t.localPosition().x, 10.0f);
      // Further frames must not call the completion again.
      Step(3);
      EXPECT_EQ(completions, 1);
    }
    // The scale is static and would carry over into later cases and tests.
    Time::timeScale = 1.0f;
    // Tweens frozen at scale 0 are still active here, and their callback refers to completions,
    // which ends with this round of the loop.
    Tween::KillAll();
  }
}

TEST_F(TweenTest, MadeDuringUpdateMovesFromTheNextFrameLikeARoutineWait) {
  struct Starter : Behaviour {
    Tween tween;
    void Update() override {
      // An empty handle reads false, so the move starts in the first Update. A finished one reads
      // false too, so a fourth frame would start another move; the test stops after three.
      if (!tween) tween = Tween::LocalMove(transform(), {1, 0, 0}, 0.2f).SetEase(Ease::Linear);
    }
  };
  Starter& s = world.CreateObject("starter").AddBehaviour<Starter>();
  Step();
  EXPECT_FLOAT_EQ(s.transform().localPosition().x, 0.0f);
  // The frame that made the tween did not advance it. This one adds 0.1 of 0.2 s, hence half way.
  Step();
  EXPECT_NEAR(s.transform().localPosition().x, 0.5f, 1e-5f);
  Step();
  EXPECT_FLOAT_EQ(s.transform().localPosition().x, 1.0f);
  EXPECT_FALSE(s.tween.IsActive());
}

TEST_F(TweenTest, DelayDefaultEaseAndValueTweens) {
  // Applies to tweens that name no ease; the others here set Linear themselves.
  world.GetSystem<TweenSystem>().defaultEase = Ease::InQuad;
  Transform& t = NewObject("a");
  Tween::LocalMove(t, {4, 0, 0}, 1.0f).SetDelay(0.5f);  // names no ease
  glm::vec4 colour(1.0f, 0.5f, 0.25f, 1.0f);
  // The tween gets its colour through a getter and a setter, and must change alpha alone, leaving
  // red and green as they were.
  Tween::Alpha(
      t.gameObject(), [&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f, 1.0f)
      .SetEase(Ease::Linear);
  float value = 0.0f;
  Tween::Float(0.0f, 2.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
  int delayed = 0;
  Tween::Delay(0.3f, [&] { ++delayed; });

  Step(3);
  EXPECT_EQ(delayed, 1);
  Step(2);  // 0.5 s: the move starts now
  EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_NEAR(value, 1.0f, 1e-5f);
  Step(5);  // halfway through the move: InQuad gives a quarter
  // The delayed move has run for 0.5 of its 1 s: 0.5 squared is 0.25, and a quarter of 4 is 1.
  EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
  Step(5);
  EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);
  EXPECT_FLOAT_EQ(colour.a, 0.0f);
  EXPECT_FLOAT_EQ(colour.g, 0.5f);
  EXPECT_EQ(delayed, 1);
}

TEST_F(TweenTest, KillByHandleByTargetAndWithCompletion) {
  Transform& a = NewObject("a");
  Transform& b = NewObject("b");
  int callbacks = 0;
  Tween move =
      Tween::LocalMove(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; });
  Tween::LocalRotate(a, {0, 90, 0}, 1.0f).OnComplete([&] { ++callbacks; });
  Tween other = Tween::LocalMove(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Step(3);
  move.Kill();
  EXPECT_FALSE(move.IsActive());
  move.Kill();  // a dead handle is harmless
  // Calls on a dead handle are ignored. The 100 would make this callback stand out from the others
  // if it were ever run.
  move.SetEase(Ease::OutBack).OnComplete([&] { callbacks += 100; });
  EXPECT_EQ(Tween::Kill(a), 1);  // only the rotation was still running
  Step(10);
  EXPECT_EQ(callbacks, 0);
  // The move was killed after 3 of 10 frames and stays where it was, neither finished nor taken
  // back.
  EXPECT_NEAR(a.localPosition().x, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(b.localPosition().x, 10.0f);
  EXPECT_FALSE(other);

  Tween last = Tween::LocalMove(b, {0, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; });
  Step();
  // Passing true finishes the tween instead of dropping it: the target jumps to the end value and
  // the completion runs. The count of 1 also shows that the earlier, finished move of b is gone.
  EXPECT_EQ(Tween::Kill(b, true), 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FLOAT_EQ(b.localPosition().x, 0.0f);
}

struct RotationCase {
  float fromY;
  float toY;
  // For 0 to 270 the short way is -90, so halfway is -45, the same as 315. For -45 to -90 it is
  // -67.5, the same as 292.5.
  float halfwayY;
};

TEST_F(TweenTest, RotationTakesTheShortestWay) {
  const std::vector<RotationCase> cases = {
      {350.0f, 10.0f, 0.0f},     // across zero, not back through 180
      {315.0f, 360.0f, 337.5f},  // an accumulated angle: one 45 degree step
      {0.0f, 270.0f, 315.0f},    // -90 rather than +270
      {-45.0f, -90.0f, 292.5f},  // negative angles
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fromY << " -> " << c.toY);
    Transform& t = NewObject("turner");
    t.SetLocalEulerAngles({0, c.fromY, 0});
    Tween::LocalRotate(t, {0, c.toY, 0}, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // Compared as a difference of angles, because one rotation may be reported as either -45 or
    // 315.
    EXPECT_NEAR(DeltaY(t.localEulerAngles().y, c.halfwayY), 0.0f, 0.05f);
    Step(5);
    EXPECT_NEAR(DeltaY(t.localEulerAngles().y, c.toY), 0.0f, 0.05f);
  }
  // World rotation under a turned parent.
  Transform& parent = NewObject("parent");
  parent.SetLocalEulerAngles({0, 90, 0});
  Transform& child = NewObject("child");
  child.SetParent(&parent, false);
  // The target is a world rotation. Under a parent turned by 90, a world angle of 0 needs a local
  // angle of -90, read here as 270.
  Tween::Rotate(child, {0, 0, 0}, 0.3f).SetEase(Ease::Linear);
  Step(3);
  EXPECT_NEAR(DeltaY(child.eulerAngles().y, 0.0f), 0.0f, 0.05f);
  EXPECT_NEAR(DeltaY(child.localEulerAngles().y, 270.0f), 0.0f, 0.05f);
}

TEST_F(TweenTest, EulerModeSpinsPast360) {
  Transform& t = NewObject("spinner");
  // Euler mode interpolates the angle itself: 720 * 0.3 = 216. As an orientation 720 equals 0, so
  // a shortest turn would not move at all.
  Tween::LocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::Euler).SetEase(Ease::Linear);
  Step(3);  // 216 degrees in: a shortest turn would never pass 180
  EXPECT_NEAR(DeltaY(t.localEulerAngles().y, 216.0f), 0.0f, 0.05f);
}

TEST_F(TweenTest, ShakeReturnsToItsStartAndKeepsOthersMoves) {
  Transform& t = NewObject("cam", {1, 2, 3});
  Tween::ShakePosition(t, 1.0f, {0.5f, 10.0f, 0.0f}, 20, 90.0f, false, true).SetEase(Ease::OutQuad);
  Step(4);
  EXPECT_GT(glm::length(t.localPosition() - glm::vec3(1, 2, 3)), 1e-3f);
  EXPECT_FLOAT_EQ(t.localPosition().z, 3.0f);  // no strength on z
  Step(6);
  // Compared exactly: the shake must leave no rounding drift behind.
  EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));

  // Something else moving the object by steps (as a follow rig does): the shake rides on top
  // and ends where that left it.
  struct Walker : Behaviour {
    // Moves by a step from wherever the object stands, so it builds on the position including the
    // shake's current offset.
    void LateUpdate() override { transform().Translate({0, 0, 1}); }
  };
  Walker& walker = t.gameObject().AddBehaviour<Walker>();
  Tween::ShakePosition(t, 1.0f, {1, 1, 1}, 10);
  Step(10);
  walker.SetEnabled(false);
  Step();
  // Ten steps of 1 take z from 3 to 13. A shake that restored its recorded start would have ended
  // at z = 3.
  EXPECT_NEAR(glm::length(t.localPosition() - glm::vec3(1, 2, 13)), 0.0f, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetOrOwnerEndsQuietly) {
  Transform& t = NewObject("doomed");
  SceneObject& owner = world.CreateObject("owner");
  int callbacks = 0;
  Tween move = Tween::LocalMove(t, {1, 1, 1}, 0.5f).OnComplete([&] { ++callbacks; });
  // The last argument ties the delay to an object, as SetLink does for the value tween below;
  // neither has a target of its own to end with.
  Tween::Delay(
      0.5f, [&] { ++callbacks; }, &owner);
  Tween linked =
      Tween::Float(0, 1, 0.5f, [&](float) {}).SetLink(owner).OnComplete([&] { ++callbacks; });
  Step(2);
  // Destroyed at 0.2 s, before any of the three is due at 0.5 s. The ten frames that follow run
  // well past that time.
  world.Destroy(&t.gameObject());
  world.Destroy(&owner);
  Step(10);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(linked.IsActive());
  // Asking for completion must not run the callback or touch the destroyed object.
  move.Kill(true);  // still harmless
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(world.GetSystem<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, LoopsAndCallbacksThatStartTweens) {
  Transform& t = NewObject("yoyo");
  int legs = 0;
  // Two legs of 0.5 s each: out to 2 by the fifth frame and back to 0 by the tenth.
  Tween::LocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Tween::Delay(0.2f, [&] {
    ++legs;
    Tween::Delay(0.2f, [&] { ++legs; });  // made inside a callback: runs from the next frame
  });
  Step(5);
  EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
  // The outer delay fires in frame 2. The inner one counts from frame 3 and fires in frame 4,
  // inside the five frames run.
  EXPECT_EQ(legs, 2);
  Step(5);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
}

TEST_F(TweenTest, ZeroDurationLoopsLandOnTheirEndInsteadOfNaN) {
  struct Case {
    int loops;
    LoopType type;
    float end;
  };
  // Four yoyo legs end back at the start, so 0, while three restarts end on the target. Endless
  // loops (-1) without duration have no last leg and settle on the target value.
  for (const Case& c : {Case{3, LoopType::Restart, 2.0f}, Case{4, LoopType::Yoyo, 0.0f},
                        Case{-1, LoopType::Restart, 2.0f}, Case{-1, LoopType::Yoyo, 2.0f}}) {
    SCOPED_TRACE(c.loops);
    Transform& t = NewObject("blink");
    Tween::LocalMove(t, {2, 0, 0}, 0.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    world.Frame(0.0f);  // no time has passed: 0 of 0 seconds
    EXPECT_TRUE(std::isfinite(t.localPosition().x));
    Step(3);
    EXPECT_FLOAT_EQ(t.localPosition().x, c.end);
  }
}

TEST(EaseTest, EndsAndKnownPoints) {
  // Walks the enum by number, which relies on Linear being first, InOutBounce last and the values
  // between having no gaps.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
    // Close to the end the curve must already be near 1, so that no visible jump happens on the
    // last frame.
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.999f), 1.0f, 0.05f);
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
  EXPECT_NEAR(EaseValue(Ease::OutQuart, 0.5f), 0.9375f, 1e-6f);
  // The Back curve overshoots its target before it settles.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
  // Names must match exactly, including case; an unknown name gives an empty optional rather than
  // a default curve.
  EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
  EXPECT_FALSE(EaseFromName("outquad").has_value());
}

// Each family's curves are one shape: Out is In turned about the centre, InOut is In over the
// first half and Out over the second. The In values at 0.5 are worked out from the curves by hand.
struct EaseFamily {
  const char* name;
  Ease in, out, inOut;
  // The power curves give 0.5 to the power 2, 3, 4 and 5. Expo is 2 to the power 10 * 0.5 - 10, so
  // 1/32. Back is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975, below zero because it first pulls
  // back.
  float inAtHalf;
  bool inOutFromIn;  // Back and Elastic shape their InOut with other constants
};

TEST(EaseTest, EachFamilyIsOneCurveTurnedAndHalved) {
  const EaseFamily families[] = {
      {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, 0.25f, true},
      {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, 0.125f, true},
      {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, 0.0625f, true},
      {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, 0.03125f, true},
      {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, 1.0f - std::sqrt(0.5f), true},
      {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, 1.0f / 32.0f, true},
      {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, 1.0f - std::sqrt(0.75f), true},
      {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, -0.0876975f, false},
      {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, -1.0f / 64.0f, false},
      {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, 0.234375f, true},
  };
  for (const EaseFamily& f : families) {
    SCOPED_TRACE(f.name);
    EXPECT_NEAR(EaseValue(f.in, 0.5f), f.inAtHalf, 1e-5f);
    EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.8f, 0.95f}) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-5f);
      // Point symmetry about (0.5, 0.5), which holds for all the families, including the two whose
      // InOut uses other constants.
      EXPECT_NEAR(EaseValue(f.inOut, t) + EaseValue(f.inOut, 1.0f - t), 1.0f, 1e-5f);
      if (f.inOutFromIn && t < 0.5f) {
        // For Quad at 0.25, In(0.5) / 2 = 0.125. The second half needs no check of its own because
        // of the symmetry tested above.
        EXPECT_NEAR(EaseValue(f.inOut, t), EaseValue(f.in, 2.0f * t) / 2.0f, 1e-5f);
      }
    }
  }
}

class TweenPathTest : public TweenTest {
 protected:
  TweenPath& MakePath(PathType type) {
    SceneObject& o = world.CreateObject("flight");
    o.transform().SetPosition({0, 0, 0});
    TweenPath& path = o.AddBehaviour<TweenPath>();
    path.waypoints = {{0, 0, 10}, {0, 5, 20}, {10, 5, 20}};
    path.pathType = type;
    path.duration = 1.0f;
    path.delay = 0.2f;
    // Counts in the fixture, so a test that builds several paths has to reset the counter itself.
    path.OnComplete([this] { ++completions; });
    return path;
  }
  int completions = 0;
};

TEST_F(TweenPathTest, EndsOnTheLastWaypointAndRestartStartsOver) {
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    SCOPED_TRACE(static_cast<int>(type));
    completions = 0;
    TweenPath& path = MakePath(type);
    Step(3);
    EXPECT_EQ(path.transform().position(), glm::vec3(0.0f));  // not played yet
    path.Play();
    Step(2);  // the delay
    EXPECT_EQ(path.transform().position(), glm::vec3(0.0f));
    Step(5);
    EXPECT_GT(path.transform().position().z, 1.0f);
    // Eleven frames after the delay, one more than the duration of 1 s needs.
    Step(6);
    EXPECT_EQ(path.transform().position(), glm::vec3(10, 5, 20));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(path.isComplete());
    path.Play();  // finished: stays put
    Step(3);
    EXPECT_EQ(completions, 1);

    path.Restart();
    // The jump back to the start happens inside Restart, not on the next frame. The delay then
    // applies again, which is why two more frames stay at the start.
    EXPECT_EQ(path.transform().position(), glm::vec3(0.0f));
    Step(2);
    EXPECT_EQ(path.transform().position(), glm::vec3(0.0f));
    Step(12);
    EXPECT_EQ(path.transform().position(), glm::vec3(10, 5, 20));
    EXPECT_EQ(completions, 2);
    world.Destroy(&path.gameObject());
    // Lets the destruction take effect before the next path is made.
    Step();
  }
}

TEST_F(TweenPathTest, PauseThenPlayResumesWhereItStands) {
  TweenPath& path = MakePath(PathType::Linear);
  path.delay = 0.0f;
  path.Play();
  Step(4);
  path.Pause();
  const glm::vec3 held = path.transform().position();
  Step(5);
  EXPECT_EQ(path.transform().position(), held);
  path.Play();
  // Nine frames of motion so far, 4 before the pause and 5 after. The tenth completes the path,
  // which shows that the pause neither used up time nor started the path over.
  Step(5);
  EXPECT_EQ(completions, 0);
  Step();
  EXPECT_EQ(path.transform().position(), glm::vec3(10, 5, 20));
  EXPECT_EQ(completions, 1);
}

}  // namespace
