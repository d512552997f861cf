/*
 * Checks the choices of the automatic player on hand-built data, with no scene opened and no
 * frames stepped. Each road case puts a few obstacles into a bare level and asks
 * AutoPlayer::Decide for the single move to make from a given lane and distance. The fight cases
 * hand BotFight a hero and a list of foes and ask whether to swing, which lane to hunt in and
 * whether a lane may be entered. Distances matter only relative to the player, who stands at z =
 * 10 throughout.
 */
#include <gtest/gtest.h>

#include "game/content/level/LevelData.h"
#include "game/runner/AutoPlayer.h"
#include "game/runner/BotFight.h"

namespace game {
namespace {

using Move = AutoPlayer::Move;

// The obstacle starts at z and ends one default length of its kind further on, so a case gives
// only the near edge.
ObstacleData Obstacle(ObstacleKind kind, std::vector<int> lanes, float z) {
  ObstacleData o;
  o.kind = kind;
  o.lanes = std::move(lanes);
  o.z = {z, z + ShapeOf(kind).defaultLength};
  return o;
}

TEST(AutoPlayerTest, ReadsTheRoadAheadAsAPlayerWould) {
  struct Case {
    const char* what;
    std::vector<ObstacleData> obstacles;
    int lane;
    Move expect;
  };
  // Subtract 10 from each z to get the distance ahead: a barrier at 12 is 2 away and is jumped,
  // one at 14 is 4 away and is left for later. A block is dodged at 6 but ignored at 20.
  const Case cases[] = {
      {"open road", {}, 0, Move::None},
      {"block ahead, free on the left",
       {Obstacle(ObstacleKind::Block, {0, 1}, 16.0f)},
       0,
       Move::Left},
      {"block ahead, free on the right",
       {Obstacle(ObstacleKind::Block, {-1, 0}, 16.0f)},
       0,
       Move::Right},
      {"two lanes over, one step at a time",
       {Obstacle(ObstacleKind::Block, {-1, 0}, 16.0f)},
       -1,
       Move::Right},
      {"block still far", {Obstacle(ObstacleKind::Block, {0}, 30.0f)}, 0, Move::None},
      {"barrier in reach", {Obstacle(ObstacleKind::Barrier, {-1, 0, 1}, 12.0f)}, 0, Move::Jump},
      {"barrier too far yet", {Obstacle(ObstacleKind::Barrier, {-1, 0, 1}, 14.0f)}, 0, Move::None},
      {"bar in reach", {Obstacle(ObstacleKind::Bar, {-1, 0, 1}, 11.5f)}, 0, Move::Slide},
      {"bar in reach before a block: slide now, dodge after",
       {Obstacle(ObstacleKind::Bar, {-1, 0, 1}, 11.5f), Obstacle(ObstacleKind::Block, {0}, 18.0f)},
       0,
       Move::Slide},
      {"barrier in another lane", {Obstacle(ObstacleKind::Barrier, {1}, 12.0f)}, 0, Move::None},
  };
  for (const Case& c : cases) {
    LevelData level;
    level.length = 300.0f;
    level.obstacles = c.obstacles;
    EXPECT_EQ(AutoPlayer::Decide(level, {c.lane, 10.0f}), c.expect) << c.what;
  }
}

TEST(AutoPlayerTest, StrikesTheEnemiesItSeesAndGoesForThem) {
  using Foe = BotFight::Foe;
  // The last field says whether the hero may swing; the check after the loop turns it off with a
  // foe in reach.
  const BotFight::Hero ready{0.0f, 10.0f, true};
  struct Case {
    const char* what;
    Foe foe;
    bool strike;
  };
  const Case cases[] = {
      {"in reach ahead", {0.0f, 14.0f, false}, true},
      {"close enough to strike at once", {0.0f, 10.8f, false}, true},
      {"beyond the forward sensor", {0.0f, 16.5f, false}, false},
      {"behind", {0.0f, 9.0f, false}, false},
      {"in the next lane", {1.5f, 14.0f, false}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BotFight::ShouldStrike(ready, {c.foe}), c.strike) << c.what;
  }
  EXPECT_FALSE(BotFight::ShouldStrike({0.0f, 10.0f, false}, {{0.0f, 14.0f, false}}))
      << "not while the last swing plays";

  LevelData road;
  road.length = 300.0f;
  // Hunt answers with a lane, not a foe: x = 1.5 is lane 1, so the result is 1.
  EXPECT_EQ(BotFight::Hunt(road, ready, 0, {{1.5f, 20.0f, false}}), 1);
  EXPECT_EQ(BotFight::Hunt(road, ready, 0, {{1.5f, 20.0f, false}, {0.0f, 18.0f, false}}), 0)
      << "the one in this lane first";
  road.obstacles = {Obstacle(ObstacleKind::Block, {1}, 16.0f)};
  EXPECT_EQ(BotFight::Hunt(road, ready, 0, {{1.5f, 20.0f, false}}), 0) << "not past a block";
  EXPECT_FALSE(BotFight::LaneOpen(ready, 1, {{1.5f, 12.0f, false}})) << "too close to strike";
  // At 6 ahead the third field of the foe decides: the same spot is open when it is false.
  EXPECT_FALSE(BotFight::LaneOpen(ready, 1, {{1.5f, 16.0f, true}})) << "a runner closes fast";
  EXPECT_TRUE(BotFight::LaneOpen(ready, 1, {{1.5f, 16.0f, false}}));
}

TEST(AutoPlayerTest, DriftsToGold) {
  LevelData gold;
  gold.length = 300.0f;
  gold.gold = {{GoldShape::Line, 1, 16.0f, 6, 2.0f, 0.0f}};
  EXPECT_EQ(AutoPlayer::Decide(gold, {0, 10.0f}), Move::Right);
  // The block is 12 ahead, farther than the gold's start at 6, and still rules the lane out.
  gold.obstacles = {Obstacle(ObstacleKind::Block, {1}, 22.0f)};
  EXPECT_EQ(AutoPlayer::Decide(gold, {0, 10.0f}), Move::None) << "not into a blocked lane";
}

}  // namespace
}  // namespace game
