/*
 * Feeds small hand-written roads to the route search and the tutorial check and compares what they
 * report. RoadWith swaps the obstacles and gold of the fixture's small level, sends the JSON
 * through the real field reader, and hands the result to FindRoute. The route answers whether the
 * road can be passed, how far the hero gets, what stops him and which coins can be taken. The last
 * test keeps its own JSON, since it needs an enemy and tutorial zones, and gives it to
 * CheckTutorialRun.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/content/level/LevelRoute.h"
#include "game/content/level/RoadMetrics.h"

using namespace game;
using nlohmann::json;

namespace {

// The small level with its own obstacles in place of the fixture's.
LevelData RoadWith(const char* obstacles, const char* gold = "[]") {
  // What is not replaced here stays as the fixture has it, so the launcher ride that a later test
  // relies on comes from SmallLevel.
  json level = SmallLevel();
  level["obstacles"] = json::parse(obstacles);
  level["gold"] = json::parse(gold);
  level["enemies"] = json::array();
  std::vector<LevelIssue> issues;
  // Going through text and the reader means a typo in a case's JSON shows up as an issue here and
  // not as a puzzling route.
  std::optional<LevelData> data = ReadLevelFields(level.dump(), issues);
  EXPECT_TRUE(issues.empty());
  // EXPECT does not stop the test, so an empty result becomes a default level instead of an empty
  // optional being dereferenced.
  return data.value_or(LevelData{});
}

}  // namespace

// Close pairs of cases pin the limits from both sides. With long blocks at 40 and 43.5, the first
// ends at 43, which leaves 0.5 units to go from the left lane to the right one; with the second at
// 52 there are 9. In the last two cases the side blocks end at 41, and moving the next block from
// 42.75 to 43.75 gives the one extra unit that makes the lane change fair.
TEST(LevelRouteTest, HeroMovesGetPastWhatTheyShouldAndNoFurther) {
  struct Case {
    const char* what;
    const char* obstacles;
    bool passable;
  };
  const Case cases[] = {
      {"open road", "[]", true},
      {"barrier across the road: jump", R"([{"kind":"barrier","lanes":[-1,0,1],"z":40}])", true},
      {"bar across the road: slide", R"([{"kind":"bar","lanes":[-1,0,1],"z":40}])", true},
      {"barrier then bar: jump, then slide on landing",
       R"([{"kind":"barrier","lanes":[-1,0,1],"z":40},{"kind":"bar","lanes":[-1,0,1],"z":46}])",
       true},
      {"gate: blocks with a barrier in the open lane",
       R"([{"kind":"block","lanes":[-1,1],"z":40,"length":3},{"kind":"barrier","lane":0,"z":41}])",
       true},
      {"wall of blocks across the road", R"([{"kind":"block","lanes":[-1,0,1],"z":40}])", false},
      {"long blocks leave the only lane too late to reach",
       R"([{"kind":"block","lanes":[0,1],"z":40,"length":3},
           {"kind":"block","lanes":[-1,0],"z":43.5,"length":3}])",
       false},
      {"open lanes swap with room for two lane changes",
       R"([{"kind":"block","lanes":[0,1],"z":40,"length":3},
           {"kind":"block","lanes":[-1,0],"z":52,"length":3}])",
       true},
      {"three barriers closer than a jump and a landing",
       R"([{"kind":"barrier","lanes":[-1,0,1],"z":40},{"kind":"barrier","lanes":[-1,0,1],"z":43},
           {"kind":"barrier","lanes":[-1,0,1],"z":46}])",
       false},
      {"two of them are cleared by one jump, the third after landing",
       R"([{"kind":"barrier","lanes":[-1,0,1],"z":40},{"kind":"barrier","lanes":[-1,0,1],"z":42.5},
           {"kind":"barrier","lanes":[-1,0,1],"z":46}])",
       true},
      {"the third so close that the jump must come the instant the feet are down",
       R"([{"kind":"barrier","lanes":[-1,0,1],"z":40},{"kind":"barrier","lanes":[-1,0,1],"z":42.5},
           {"kind":"barrier","lanes":[-1,0,1],"z":45}])",
       false},
      {"block across two lanes and a bar in the third",
       R"([{"kind":"block","lanes":[-1,0],"z":40},{"kind":"bar","lane":1,"z":40}])", true},
      {"a block right at the start", R"([{"kind":"block","lanes":[-1,0,1],"z":2.5}])", false},
      // Forced into the centre over a barrier, then out to the right: the lane change would fit
      // straight on landing, but a player needs a moment first.
      {"a lane change needed the instant the feet are down",
       R"([{"kind":"block","lanes":[-1,1],"z":30,"length":11},{"kind":"barrier","lane":0,"z":40},
           {"kind":"block","lanes":[-1,0],"z":42.75}])",
       false},
      {"the same with a moment to react",
       R"([{"kind":"block","lanes":[-1,1],"z":30,"length":11},{"kind":"barrier","lane":0,"z":40},
           {"kind":"block","lanes":[-1,0],"z":43.75}])",
       true},
  };
  for (const Case& c : cases) {
    const RouteResult route = FindRoute(RoadWith(c.obstacles));
    // The furthest z tells where the search gave up, which is the quickest lead when a case fails.
    EXPECT_EQ(route.passable, c.passable) << c.what << " (furthest z " << route.furthestZ << ")";
  }
}

TEST(LevelRouteTest, BlockedRoadNamesWhereAndWhat) {
  const RouteResult route = FindRoute(RoadWith(R"([{"kind":"barrier","lane":0,"z":20},
                             {"kind":"block","lanes":[-1,0,1],"z":70,"length":2}])"));
  EXPECT_FALSE(route.passable);
  // A block's z is its near face and furthestZ is the middle of the hero, so he stops half a body
  // short of 70.
  EXPECT_NEAR(route.furthestZ, 70.0f - RoadMetrics::kBodyHalfDepth, 0.3f);
  // Blockers are indexes into the obstacles list. The barrier, index 0, can be jumped and must not
  // be named.
  EXPECT_EQ(route.blockers, (std::vector<int>{1}));
}

TEST(LevelRouteTest, RideCarriesTheHeroOverTheGapIntoTheCentreLane) {
  // Right after landing only the centre lane is open: the ride must set the hero down there.
  const RouteResult route = FindRoute(RoadWith(
      R"([{"kind":"block","lanes":[-1,1],"z":122,"length":4},{"kind":"block","lanes":[-1,0,1],"z":80}])"));
  EXPECT_FALSE(route.passable);  // the wall before the launcher still stops everything
  // The side lanes are blocked from z 122 to 126, so this road passes only if the ride ends in the
  // centre. Taking the wall at 80 away also shows that the wall alone made the first road fail.
  EXPECT_TRUE(
      FindRoute(RoadWith(R"([{"kind":"block","lanes":[-1,1],"z":122,"length":4}])")).passable);
}

// Coins are judged one by one, in the order of the gold entries and then of the coins in each. The
// first arc runs from 38.1 to 42.1, 5 steps of 0.8, so it lies around the barrier at 40 that has
// to be jumped anyway.
TEST(LevelRouteTest, GoldCountsOnlyWhereSomeLineTakesIt) {
  // A line in a side lane, an arc over a barrier matching a jump, and an arc too high to touch.
  const LevelData level = RoadWith(R"([{"kind":"barrier","lanes":[-1,0,1],"z":40}])",
                                   R"([{"lane":-1,"z":20,"count":5,"spacing":2},
                   {"shape":"arc","lane":0,"z":38.1,"count":6,"spacing":0.8,"height":1.5},
                   {"shape":"arc","lane":1,"z":60,"count":5,"spacing":1,"height":3}])");
  const RouteResult route = FindRoute(level);
  ASSERT_TRUE(route.passable);
  EXPECT_EQ(route.coinReached[0], std::vector<bool>(5, true));
  EXPECT_EQ(route.coinReached[1], std::vector<bool>(6, true));
  // Five coins from z 60 to 64 put the top of the arc at index 2, and that one alone is out of
  // reach.
  EXPECT_EQ(route.coinReached[2], (std::vector<bool>{true, true, false, true, true}));
  // 5 + 6 + 4 of the 16 coins.
  EXPECT_EQ(route.reachableCoins, 15);
}

// The hero starts in the centre lane and does nothing unprompted. Here he must go left before the
// blocks at 30, slide under the bar at 50 and hit the enemy waiting in the left lane at 70. The
// good run comes first, so the cases below fail for their changed prompts and not for the road.
TEST(LevelRouteTest, TutorialRunAnswersOnlyThePromptedMoves) {
  json level = SmallLevel();
  level["obstacles"] = json::parse(R"([{"kind":"block","lanes":[0,1],"z":30,"length":3},
                                       {"kind":"bar","lanes":[-1,0,1],"z":50}])");
  level["enemies"] = json::parse(R"([{"lane":-1,"z":70}])");
  level["gold"] = json::array();
  level["tutorial"] = json::parse(R"([{"tag":"TutLeft","z":[24,25.5]},
                                      {"tag":"TutSlide","z":[47,48.5]},
                                      {"tag":"TutTab","z":[66,67.5]}])");
  std::vector<LevelIssue> issues;
  const LevelData good = *ReadLevelFields(level.dump(), issues);
  EXPECT_TRUE(CheckTutorialRun(good).empty());

  struct Case {
    const char* what;
    const char* tutorial;
    const char* expected;
  };
  // Indexes in the messages count within each case's own tutorial list. In the early tap case the
  // zone ends at 59.5, still 10.5 units from the enemy at 70, while the good zone starts at 66, 4
  // units away and within the reach of 6.
  const Case cases[] = {
      {"a jump prompt where a slide is needed",
       R"([{"tag":"TutLeft","z":[24,25.5]},{"tag":"TutJump","z":[47,48.5]},{"tag":"TutTab","z":[66,67.5]}])",
       "tutorial[1]: the prompted TutJump from z 46.7, the hero hits obstacles[1]"},
      {"no left prompt: the hero runs on in the centre lane",
       R"([{"tag":"TutSlide","z":[47,48.5]},{"tag":"TutTab","z":[66,67.5]}])",
       "running without control from z 2.0, the hero hits obstacles[0]"},
      {"the tap prompt comes too early for the enemy",
       R"([{"tag":"TutLeft","z":[24,25.5]},{"tag":"TutSlide","z":[47,48.5]},{"tag":"TutTab","z":[58,59.5]}])",
       "tutorial[2]: the prompted TutTab has no enemy within 6.0 ahead in lane -1"},
      {"no tap prompt: the hero runs into the enemy",
       R"([{"tag":"TutLeft","z":[24,25.5]},{"tag":"TutSlide","z":[47,48.5]}])",
       "the hero runs into enemies[0] in lane -1"},
  };
  for (const Case& c : cases) {
    // Obstacles and the enemy stay as they are; the prompts are the one thing that differs between
    // cases.
    level["tutorial"] = json::parse(c.tutorial);
    const LevelData data = *ReadLevelFields(level.dump(), issues);
    const std::vector<LevelIssue> found = CheckTutorialRun(data);
    // One mistake must give one issue, not a trail of follow-ups, and found[0] is read right
    // after.
    ASSERT_EQ(found.size(), 1u) << c.what;
    const std::string line = FormatIssue("t.json", found[0]);
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.what << ": " << line;
  }
}
