/*
 * Takes and releases named holds on the clock's speed and checks the resulting Time::timeScale and
 * the winning reason. The first test runs a table of steps, advancing real time through
 * World::Frame so that timed holds run out. The second checks release by name prefix, and that
 * holds belong to the current world: entering a World::Scope swaps in that world's holds and
 * scale, and leaving it brings the former ones back.
 */
#include "engine/core/TimeScale.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Holds taken and released in order; after each step the scale and the winning reason.
struct Step {
  // Release uses just the reason and Wait just the seconds; the tables fill the fields between
  // with 1 and 0.
  enum Kind { Hold, Release, Wait } kind;
  std::string reason;
  float scale = 1.0f;
  int rank = 0;
  // Zero on a Hold means no time limit: the pause taken with 0 outlasts a ten-second wait.
  float seconds = 0.0f;  // the hold's real-time length, or how long to wait
  float expectScale = 1.0f;
  // Empty when nothing is held, which goes with a scale of 1.
  const char* expectWinner = "";
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST(TimeScaleTest, TheHighestHoldWinsAndEachEndsOnlyByItsOwnReleaseOrTime) {
  // In the second case the strike's 0.3 s run out during the 10 s wait, hidden under the pause, so
  // releasing the pause gives 1 and not 0.7. In the renewal case 0.2 + 0.2 s would be past 0.3 s,
  // but the second Hold restarts the count, so the strike ends during the third wait.
  const Case cases[] = {
      {"none is full speed", {{Step::Wait, "", 1, 0, 0.1f, 1.0f, ""}}},
      {"a slow motion that ends does not undo a pause taken meanwhile",
       {{Step::Hold, "strike", 0.7f, 10, 0.3f, 0.7f, "strike"},
        {Step::Hold, "pause", 0.0f, 60, 0.0f, 0.0f, "pause"},
        {Step::Wait, "", 1, 0, 10.0f, 0.0f, "pause"},
        {Step::Release, "pause", 1, 0, 0.0f, 1.0f, ""}}},
      {"a pause outranks a later slow motion, which shows once the pause ends",
       {{Step::Hold, "pause", 0.0f, 60, 0.0f, 0.0f, "pause"},
        {Step::Hold, "boss", 0.4f, 20, 2.5f, 0.0f, "pause"},
        {Step::Release, "pause", 1, 0, 0.0f, 0.4f, "boss"},
        {Step::Wait, "", 1, 0, 2.6f, 1.0f, ""}}},
      {"within a rank the latest wins, and the earlier comes back when it ends",
       {{Step::Hold, "a", 0.5f, 10, 0.0f, 0.5f, "a"},
        {Step::Hold, "b", 0.7f, 10, 0.0f, 0.7f, "b"},
        {Step::Release, "b", 1, 0, 0.0f, 0.5f, "a"}}},
      {"a release of a reason not held changes nothing",
       {{Step::Hold, "prompt", 1e-5f, 40, 0.0f, 1e-5f, "prompt"},
        {Step::Release, "strike", 1, 0, 0.0f, 1e-5f, "prompt"}}},
      {"taking a hold again renews it",
       {{Step::Hold, "strike", 0.7f, 10, 0.3f, 0.7f, "strike"},
        {Step::Wait, "", 1, 0, 0.2f, 0.7f, "strike"},
        {Step::Hold, "strike", 0.7f, 10, 0.3f, 0.7f, "strike"},
        {Step::Wait, "", 1, 0, 0.2f, 0.7f, "strike"},
        {Step::Wait, "", 1, 0, 0.2f, 1.0f, ""}}},
      {"a negative scale is a stop",
       {{Step::Hold, "odd", -2.0f, 1, 0.0f, 0.0f, "odd"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so holds left by the last one do not carry over.
    World world;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Hold) TimeScale::Hold(s.reason, s.scale, s.rank, s.seconds);
      if (s.kind == Step::Release) TimeScale::Release(s.reason);
      if (s.kind == Step::Wait) {
        // Frames are fed the unscaled step, so waiting goes on even at a scale of 0. The wait ends
        // on a whole frame, at or just after the asked time.
        for (float t = 0.0f; t < s.seconds; t += kStep) world.Frame(kStep);
      }
      EXPECT_FLOAT_EQ(Time::timeScale, s.expectScale) << s.reason;
      EXPECT_EQ(TimeScale::Winner(), s.expectWinner) << s.reason;
    }
  }
}

TEST(TimeScaleTest, AFamilyIsReleasedTogetherAndAWorldAsideKeepsItsOwnHolds) {
  World main;
  TimeScale::Hold("level/strike", 0.7f, 10);
  TimeScale::Hold("level/boss", 0.4f, 20);
  TimeScale::Hold("pause", 0.0f, 60);
  // Matches by the start of the reason, so "pause" stays held.
  TimeScale::ReleaseAll("level/");
  EXPECT_TRUE(TimeScale::Held("pause"));
  EXPECT_FALSE(TimeScale::Held("level/boss"));
  EXPECT_FALSE(TimeScale::Held("level/strike"));

  // Creating the side world does not make it current; the main world's holds stay in force until a
  // Scope is entered.
  auto side = std::make_unique<World>(World::Aside{});
  {
    World::Scope scope(*side);
    EXPECT_FALSE(TimeScale::Held("pause")) << "its own clock, from the start";
    EXPECT_EQ(Time::timeScale, 1.0f);
    TimeScale::Hold("level/strike", 0.7f, 10);
  }
  EXPECT_TRUE(TimeScale::Held("pause"));
  EXPECT_FALSE(TimeScale::Held("level/strike"));
  // Leaving the scope has to restore the global scale as well: the main world is still paused,
  // though the side world ran at 0.7.
  EXPECT_EQ(Time::timeScale, 0.0f);
  {
    World::Scope scope(*side);
    EXPECT_TRUE(TimeScale::Held("level/strike")) << "kept for its next visit";
  }
  // Ownership passes to the call. Destroying a world that still has a hold must not disturb the
  // current world's scale.
  World::DestroyAside(std::move(side));
  EXPECT_EQ(Time::timeScale, 0.0f);
  TimeScale::Release("pause");
  EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace engine
