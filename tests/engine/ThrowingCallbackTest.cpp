/*
 * Checks that an exception thrown by a callback stays inside the engine. Small behaviours and
 * lambdas throw from a routine's wait predicate, an animation event handler and a tween setter
 * while whole frames are run. The first test runs each source alone and looks at the log and the
 * rest of the frame. The second puts all three in one world and looks at what continues and what
 * is stopped.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class LateCounter : public Behaviour {
 public:
  // Late updates serve as the sign that a frame got past the throw; a frame cut short would leave
  // the count behind.
  void LateUpdate() override { ++late; }
  int late = 0;
};

class UntilThrows : public Behaviour {
 public:
  void Start() override { StartRoutine("wait", Run()); }
  Routine Run() {
    // The predicate throws when the wait is tested, not in the body of the routine itself.
    co_await Wait::Until{[]() -> bool { throw std::runtime_error("predicate boom"); }};
  }
};

class EventThrows : public Behaviour {
 public:
  void Awake() override {
    // Registered before the counting handler on purpose: heard rises only if delivery goes on past
    // a handler that threw.
    OnMessage("Boom", [] { throw std::runtime_error("event boom"); });
    OnMessage("Boom", [this] { ++heard; });
  }
  int heard = 0;
};

void AnimatorWithThrowingEvent(World& world) {
  auto clip = std::make_shared<AnimationClip>("Wave", 0.5f, WrapMode::Loop);
  // Placed at time 0 so that it fires as soon as the clip starts. The clip is 0.5 s long, so the
  // few frames of 0.02 s in these tests never loop round to it again.
  clip->AddEvent(0.0f, "Boom");
  auto controller = std::make_shared<AnimatorController>("Thrower");
  controller->AddState("Wave", clip);
  SceneObject& o = world.CreateObject("model");
  o.AddBehaviour<EventThrows>();
  o.AddBehaviour<Animator>().SetController(controller);
}

// Code the game hands to the engine (routine waits, animation events, tween setters) may throw:
// the throw is logged and the frame goes on.
TEST(ThrowingCallbackTest, IsLoggedAndTheFrameGoesOn) {
  struct Case {
    const char* name;
    const char* message;
    std::function<void(World&)> setUp;
  };
  const std::vector<Case> cases = {
      {"routine wait predicate", "predicate boom",
       [](World& w) { w.CreateObject("waiter").AddBehaviour<UntilThrows>(); }},
      {"animation event handler", "event boom", AnimatorWithThrowingEvent},
      {"tween setter", "setter boom",
       [](World&) {
         Tween::Float(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("setter boom"); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log and a new world for each case, so a message cannot come from the case before.
    LogCapture log;
    World world;
    // A separate object that has no part in the failure.
    auto& counter = world.CreateObject("counter").AddBehaviour<LateCounter>();
    c.setUp(world);
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(world.Frame(0.02f));
    EXPECT_EQ(counter.late, 3);
    EXPECT_TRUE(log.Contains(c.message));
  }
}

TEST(ThrowingCallbackTest, LaterHandlersStillRunAndTheFailedPartsStop) {
  LogCapture log;
  World world;
  SceneObject& waiter = world.CreateObject("waiter");
  auto& until = waiter.AddBehaviour<UntilThrows>();
  AnimatorWithThrowingEvent(world);
  Tween tween =
      Tween::Float(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("setter boom"); });
  world.Frame(0.02f);
  world.Frame(0.02f);

  // Exactly 1 after two frames: 0.04 s is far from the loop point, so the event fired once.
  EXPECT_EQ(world.Find("model")->GetBehaviour<EventThrows>()->heard, 1)
      << "the second handler of the event still ran";
  // The routine is dropped after its predicate throws, so it is not tried and logged again in
  // later frames.
  EXPECT_FALSE(until.IsRoutineRunning("wait"));
  EXPECT_FALSE(tween.IsActive()) << "a tween that cannot write its value ends";
}

}  // namespace
