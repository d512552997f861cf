/*
 * Drives coroutine routines through whole world frames and checks when each resumes and when it
 * ends. A test starts a routine on a behaviour, which runs at once to its first wait, then
 * advances the world by fixed steps and compares the log the routine wrote. The scaled clock, the
 * real clock, stopping by name, deactivation, destruction and nesting are each covered.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
 public:
  std::vector<std::string> log;

  Routine Waits() {
    log.push_back("begin");
    co_await Wait::NextFrame();
    log.push_back("next@" + std::to_string(Time::frameCount));
    co_await Wait::Seconds{0.5f};
    log.push_back("game");
    co_await Wait::Realtime{0.5f};
    log.push_back("real");
    co_await Wait::Until{[this] { return flag; }};
    log.push_back("until");
    co_await Wait::EndOfFrame();
    log.push_back("eof");
  }

  // The tag is taken by value so it lives in the coroutine's frame; a reference to the caller's
  // temporary string would dangle after the first wait.
  Routine Forever(std::string tag) {
    for (;;) {
      log.push_back(tag);
      co_await Wait::NextFrame();
    }
  }

  Routine Child() {
    log.push_back("child");
    co_await Wait::Seconds{0.1f};
    log.push_back("child done");
  }

  Routine Parent() {
    co_await Child();
    log.push_back("parent after child");
  }

  bool flag = false;
};

class RoutineTest : public ::testing::Test {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  }
  World world;
  // Declared after world because its initialiser creates an object in it.
  Runner& runner = world.CreateObject("runner").AddBehaviour<Runner>();
};

TEST_F(RoutineTest, EachWaitResumesWhenDue) {
  runner.StartRoutine(runner.Waits());
  EXPECT_EQ(runner.log, std::vector<std::string>{"begin"}) << "runs at once to the first wait";
  Step();
  EXPECT_EQ(runner.log.back(), "next@1");
  // The half second began on frame 1 and needs 30 frames of 1/60 s, so frame 30 is still early.
  // The two steps that follow leave one frame spare for float rounding.
  Step(29);
  EXPECT_EQ(runner.log.back(), "next@1");
  Step(2);
  EXPECT_EQ(runner.log.back(), "game");
  Time::timeScale = 0.0f;  // real-time waits ignore the scale
  Step(31);
  EXPECT_EQ(runner.log.back(), "real");
  Step(5);
  EXPECT_EQ(runner.log.back(), "real");
  runner.flag = true;
  // One frame is enough for both waits: the condition holds, then the end of that same frame
  // finishes the routine.
  Step();
  EXPECT_EQ(runner.log.back(), "eof");
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitHoldsAtTimeScaleZero) {
  Time::timeScale = 0.0f;
  runner.StartRoutine(runner.Child());
  Step(600);
  EXPECT_EQ(runner.log.back(), "child");
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
  runner.StartRoutine("a", runner.Forever("a"));
  runner.StartRoutine("b", runner.Forever("b"));
  Step();
  runner.log.clear();
  runner.StopRoutine("a");
  EXPECT_FALSE(runner.IsRoutineRunning("a"));
  EXPECT_TRUE(runner.IsRoutineRunning("b"));
  Step(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"b", "b", "b"}));
}

TEST_F(RoutineTest, RoutinesEndOnDeactivationAndDestroy) {
  runner.StartRoutine("a", runner.Forever("a"));
  runner.gameObject().SetActive(false);
  EXPECT_EQ(world.routineCount(), 0u);
  runner.gameObject().SetActive(true);
  runner.StartRoutine("a", runner.Forever("a"));
  Step();
  world.Destroy(&runner.gameObject());
  // Unlike deactivation, whose count is read at once, destruction is given a frame before the
  // check.
  Step();
  EXPECT_EQ(world.routineCount(), 0u);
}

// Puts its owner's flag back when the routine's frame goes, as a scope guard would.
class Guarded : public Behaviour {
 public:
  struct Restore {
    Guarded* owner;
    ~Restore() { owner->busy = false; }
  };
  Routine Busy() {
    busy = true;
    // The loop never ends, so this destructor runs only when the suspended frame is destroyed, and
    // it writes through owner.
    Restore restore{this};
    for (;;) co_await Wait::NextFrame();
  }
  bool busy = false;
};

TEST_F(RoutineTest, AStoppedRoutinesFrameGoesWhileItsOwnerStillExists) {
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "behaviour destroyed");
    World local;
    SceneObject& o = local.CreateObject("o");
    auto& g = o.AddBehaviour<Guarded>();
    g.StartRoutine(g.Busy());
    local.Frame(0.02f);
    if (wholeObject) {
      local.Destroy(&o);
    } else {
      local.Destroy(&g);
    }
    local.Frame(0.02f);  // under a sanitizer, a late frame would write freed memory
    EXPECT_EQ(local.routineCount(), 0u);
  }
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneKeepsRoutines) {
  runner.StartRoutine("a", runner.Forever("a"));
  runner.SetEnabled(false);
  Step(2);
  // One entry from the start itself and one for each of the two frames.
  EXPECT_EQ(runner.log.size(), 3u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsParent) {
  runner.StartRoutine(runner.Parent());
  EXPECT_EQ(runner.log, std::vector<std::string>{"child"});
  // The child's 0.1 s takes about 6 frames; 8 leaves room for rounding.
  Step(8);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"child", "child done", "parent after child"}));
}

}  // namespace
