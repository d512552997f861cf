/*
 * Checks the lifetime of the two kinds of singleton and of delayed actions, all driven by stepping
 * a World in frames of 1/60 s. EventDispatcher stands for the kind that is found or created on
 * demand and made again after destruction. The SingletonMonoDontDestroy classes are copied from a
 * registered template, survive a scene load and are not made again. Delayed actions belong to an
 * owner behaviour and end with it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/SingletonMonoDontDestroy.h"

using namespace game;

namespace {

constexpr float kStep = 1.0f / 60.0f;

void Step(engine::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Frame(kStep);
}

TEST(SingletonMonoTest, InstanceCreatesOneObjectNamedAfterTheClass) {
  engine::World world;
  EXPECT_TRUE(EventDispatcher::IsNull());
  const size_t before = world.objectCount();
  EventDispatcher* bus = EventDispatcher::Instance();
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->gameObject().name(), "EventDispatcher");
  EXPECT_EQ(world.Find("EventDispatcher"), &bus->gameObject());
  EXPECT_EQ(EventDispatcher::Instance(), bus);
  EXPECT_EQ(world.objectCount(), before + 1);
  EXPECT_FALSE(EventDispatcher::IsNull());

  engine::Destroy(&bus->gameObject());
  Step(world, 1);
  EXPECT_TRUE(EventDispatcher::IsNull());
  EXPECT_NE(EventDispatcher::Instance(), nullptr) << "a destroyed instance is made again";
}

TEST(SingletonMonoTest, TakesAnExistingInstanceAndDestroysDuplicates) {
  engine::World world;
  EventDispatcher& placed = world.CreateObject("Bus").AddBehaviour<EventDispatcher>();
  EXPECT_EQ(EventDispatcher::Instance(), &placed);

  engine::SceneObject& second = world.CreateObject("Second bus");
  second.AddBehaviour<EventDispatcher>();
  Step(world, 1);
  // Looked up by name, because the reference to the duplicate is no longer valid once the object
  // has been destroyed.
  EXPECT_EQ(world.Find("Second bus"), nullptr);
  EXPECT_EQ(EventDispatcher::Instance(), &placed);
}

class AudioDirector : public SingletonMonoDontDestroy<AudioDirector> {};
class MissingDirector : public SingletonMonoDontDestroy<MissingDirector> {};

TEST(SingletonMonoDontDestroyTest, CopiesItsManagerTemplateAndKeepsItAcrossLoads) {
  engine::World world;
  int copies = 0;
  // The template is found under "Managers/" plus the class name. MissingDirector has none
  // registered, so its Instance() returns null and logs the path it looked for.
  world.RegisterTemplate("Managers/AudioDirector", [&](engine::World& w) {
    ++copies;
    engine::SceneObject& root = w.CreateObject("AudioDirector");
    root.AddBehaviour<AudioDirector>().className = "AudioDirector";
    return &root;
  });
  world.RegisterScene("Next", [](engine::World&) {});

  AudioDirector* director = AudioDirector::Instance();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->gameObject().name(), "(singleton) AudioDirector");
  EXPECT_EQ(director->GetClassName(), "AudioDirector");
  world.LoadSceneNow("Next");
  EXPECT_EQ(AudioDirector::Instance(), director);
  EXPECT_EQ(copies, 1);

  engine::LogCapture log;
  EXPECT_EQ(MissingDirector::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Managers/MissingDirector"));

  // Once an instance has been destroyed the app is closing: no new instance is made.
  engine::Destroy(&director->gameObject());
  Step(world, 1);
  // Unlike EventDispatcher, which comes back after destruction, this kind stays null, and the
  // count shows that the template was not copied again.
  EXPECT_EQ(AudioDirector::Instance(), nullptr);
  EXPECT_EQ(copies, 1);
}

class Owner : public engine::Behaviour {};

class DelayActionTest : public ::testing::Test {
 protected:
  void Delay(float seconds, bool unscaled, std::string name) {
    // The name is captured by value, since the action runs long after this call has returned.
    Extension::StartDelayAction(owner, seconds, unscaled, [this, name] { fired.push_back(name); });
  }
  engine::World world;
  Owner& owner = world.CreateObject("owner").AddBehaviour<Owner>();
  std::vector<std::string> fired;
};

TEST_F(DelayActionTest, GameTimeWaitsHoldUnderTimeScaleZeroRealTimeWaitsDoNot) {
  engine::Time::timeScale = 0.0f;
  Delay(0.5f, false, "game");
  Delay(0.5f, true, "real");
  // 0.5 s is 30 frames. Checking at 29 and again at 31 leaves a frame on either side, so rounding
  // in the summed time cannot upset the result.
  Step(world, 29);
  EXPECT_TRUE(fired.empty());
  Step(world, 2);
  EXPECT_EQ(fired, std::vector<std::string>{"real"});
  Step(world, 600);
  EXPECT_EQ(fired, std::vector<std::string>{"real"}) << "game time stands still";

  engine::Time::timeScale = 0.5f;  // 0.5 s of game time now takes 1 s
  // At half speed a frame adds 1/120 s of game time, so the wait needs 60 frames: 58 are too few,
  // and 62 are enough.
  Step(world, 58);
  EXPECT_EQ(fired.size(), 1u);
  Step(world, 4);
  EXPECT_EQ(fired, (std::vector<std::string>{"real", "game"}));
  Step(world, 120);
  EXPECT_EQ(fired.size(), 2u) << "each action runs once";
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(DelayActionTest, EndsWithoutActingWhenTheOwnerIsDeactivatedOrDestroyed) {
  Delay(0.2f, false, "deactivated");
  owner.gameObject().SetActive(false);
  // Five frames are fewer than the 12 that 0.2 s takes, so the action is not yet due when the
  // owner comes back. The 60 frames after that would complete a wait that had merely been paused;
  // an empty list shows that it was ended.
  Step(world, 5);
  owner.gameObject().SetActive(true);
  Step(world, 60);
  EXPECT_TRUE(fired.empty());

  Delay(0.2f, true, "destroyed");
  engine::Destroy(&owner.gameObject());
  Step(world, 60);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
