#include <gtest/gtest.h>

#include "game/content/level/LevelData.h"
#include "game/runner/AutoPlayer.h"

namespace game {
namespace {

using Move = AutoPlayer::Move;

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
      {"barrier in another lane", {Obstacle(ObstacleKind::Barrier, {1}, 12.0f)}, 0, Move::None},
  };
  for (const Case& c : cases) {
    LevelData level;
    level.length = 300.0f;
    level.obstacles = c.obstacles;
    EXPECT_EQ(AutoPlayer::Decide(level, {c.lane, 10.0f}), c.expect) << c.what;
  }
}

TEST(AutoPlayerTest, StrikesEnemiesInReachAndDriftsToGold) {
  LevelData level;
  level.length = 300.0f;
  level.enemyPoints = {{0, 14.0f}};
  EXPECT_EQ(AutoPlayer::Decide(level, {0, 10.0f}), Move::Tap);
  EXPECT_EQ(AutoPlayer::Decide(level, {1, 10.0f}), Move::None) << "not in this lane";

  LevelData gold;
  gold.length = 300.0f;
  gold.gold = {{GoldShape::Line, 1, 16.0f, 6, 2.0f, 0.0f}};
  EXPECT_EQ(AutoPlayer::Decide(gold, {0, 10.0f}), Move::Right);
  gold.obstacles = {Obstacle(ObstacleKind::Block, {1}, 22.0f)};
  EXPECT_EQ(AutoPlayer::Decide(gold, {0, 10.0f}), Move::None) << "not into a blocked lane";
}

}  // namespace
}  // namespace game
