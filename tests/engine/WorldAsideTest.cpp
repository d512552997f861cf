#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

namespace engine {
namespace {

WorldLocal<int> gCounter{7};

// A world beside the current one runs its own clock, generator and WorldLocal values, and
// leaves the current world's exactly as they were, whenever it is entered and however it ends.
TEST(WorldAsideTest, AWorldMadeAsideNeitherSeesNorChangesTheCurrentWorldsState) {
  World main;
  Random::Seed(99);
  for (int i = 0; i < 3; ++i) main.Frame(1.0f / 60.0f);
  Time::timeScale = 0.5f;
  gCounter = 1;
  const Time::State clock = Time::Save();
  const std::mt19937 random = Random::Generator();

  auto side = std::make_unique<World>(World::Aside{});
  EXPECT_EQ(&World::Current(), &main);
  EXPECT_EQ(Time::Save().time, clock.time);
  int sideDraw = 0;
  {
    World::Scope scope(*side);
    EXPECT_EQ(&World::Current(), side.get());
    EXPECT_EQ(Time::time, 0.0);  // its own clock, from the start
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(gCounter.get(), 7);  // its own value, from the initial one
    gCounter = 40;
    Random::Seed(5);
    side->Frame(0.25f);
    sideDraw = Random::Range(0, 1000000);
  }
  EXPECT_EQ(&World::Current(), &main);
  EXPECT_EQ(Time::time, clock.time);
  EXPECT_EQ(Time::timeScale, 0.5f);
  EXPECT_EQ(Time::frameCount, clock.frameCount);
  EXPECT_TRUE(Random::Generator() == random);
  EXPECT_EQ(gCounter.get(), 1);
  {
    World::Scope scope(*side);  // everything of it where it was left
    EXPECT_FLOAT_EQ(static_cast<float>(Time::time), 0.25f);
    EXPECT_EQ(gCounter.get(), 40);
    std::mt19937 expected(5);
    std::uniform_int_distribution<int> draw(0, 999999);
    EXPECT_EQ(sideDraw, draw(expected));
    EXPECT_EQ(Random::Range(0, 1000000), draw(expected));
  }

  World::DestroyAside(std::move(side));
  EXPECT_EQ(&World::Current(), &main);
  EXPECT_EQ(Time::time, clock.time);
  EXPECT_TRUE(Random::Generator() == random);
  EXPECT_EQ(gCounter.get(), 1);
  Time::timeScale = 1.0f;
}

// A clock taken at a frame's start and given to a world made aside starts it from the same
// moment, the fixed-step remainder included.
TEST(WorldAsideTest, AFrameStartClockCarriesTheFixedStepRemainder) {
  World main;
  for (int i = 0; i < 7; ++i) main.Frame(1.0f / 60.0f);
  const World::Clock start = main.frameStartClock();
  EXPECT_EQ(start.time.frameCount, 6);
  EXPECT_GT(start.fixedAccumulator, 0.0);
  auto side = std::make_unique<World>(World::Aside{});
  side->SetClock(start);
  {
    World::Scope scope(*side);
    EXPECT_EQ(Time::frameCount, 6);
    EXPECT_EQ(Time::time, start.time.time);
    side->Frame(1.0f / 60.0f);
    EXPECT_EQ(side->frameStartClock().fixedAccumulator, start.fixedAccumulator);
  }
  World::DestroyAside(std::move(side));
}

}  // namespace
}  // namespace engine
