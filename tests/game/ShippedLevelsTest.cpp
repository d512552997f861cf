/*
 * Holds the level files the game ships to its rules: each loads, can be run to its end with every
 * coin in reach, lasts a set time and is harder than the one before. Levels are numbered from 1
 * and read from their files anew in each test, then passed to the route finder, the summary and
 * the tutorial check. The first level has rules of its own for its lessons and for what follows
 * them. The list of checked levels and the enemy table are compared with the same files.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AssetFiles.h"
#include "game/content/level/CheckedLevelList.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/LevelLoader.h"
#include "game/content/level/LevelRoute.h"
#include "game/content/level/LevelSummary.h"
#include "game/content/level/RoadMetrics.h"
#include "game/data/DataManager.h"

using namespace game;

namespace {

// Reports each load error as a test failure but goes on. A file that yields no level is left out,
// which moves the later ones up by one place, so an index matches its level number only when all
// have loaded.
std::vector<LevelData> ShippedLevels() {
  std::vector<LevelData> levels;
  for (int n = 1; n <= CountShippedLevels(); ++n) {
    LevelLoadResult result = LoadLevelFile(ShippedLevelPath(n));
    for (const std::string& error : result.errors) ADD_FAILURE() << error;
    if (result.level) levels.push_back(std::move(*result.level));
  }
  return levels;
}

}  // namespace

TEST(ShippedLevelsTest, EveryLevelFileLoadsAndPassesEveryCheck) {
  ASSERT_GE(CountShippedLevels(), 5);
  engine::LogCapture log;
  for (int n = 1; n <= CountShippedLevels(); ++n) EXPECT_TRUE(LoadShippedLevel(n)) << n;
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Shows that no file was dropped, which the tests that go by index depend on.
  EXPECT_EQ(ShippedLevels().size(), static_cast<size_t>(CountShippedLevels()));
}

// The build's list names every shipped file by its bytes as they stand, under this checker's
// version (every one passes in full, above), so none of them is searched again when played.
TEST(ShippedLevelsTest, TheBuiltListNamesEveryLevelFileByItsBytes) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int n = 1; n <= CountShippedLevels(); ++n) {
    const std::optional<std::string> text = engine::AssetFiles::ReadText(ShippedLevelPath(n));
    ASSERT_TRUE(text) << n;
    // Known is looked up from the text itself, so changing a level file without rebuilding the
    // list fails here.
    EXPECT_EQ(RouteCheckFor(*text), RouteCheck::Known) << n;
    files.emplace_back(ShippedLevelPath(n).filename().string(), *text);
  }
  std::sort(files.begin(), files.end());  // the build lists them by name
  // The left side is an optional, so a list that cannot be read compares unequal and fails the
  // test.
  EXPECT_EQ(engine::AssetFiles::ReadText(CheckedLevelListPath()), FormatCheckedLevelList(files));
}

TEST(ShippedLevelsTest, EveryLevelCanBeRunAndEveryCoinTaken) {
  for (const LevelData& level : ShippedLevels()) {
    const RouteResult route = FindRoute(level);
    EXPECT_TRUE(route.passable) << level.source << " stops at z " << route.furthestZ;
    // Passable alone is not enough: a single coin that no route can reach makes the counts differ.
    EXPECT_EQ(route.reachableCoins, CoinCount(level)) << level.source;
  }
}

TEST(ShippedLevelsTest, LevelsLastLongEnoughAndGetHarder) {
  const std::vector<LevelData> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 5u);
  // The first level is compared with a default summary, each later one with its neighbour.
  LevelSummary previous;
  for (const LevelData& level : levels) {
    const LevelSummary s = SummarizeLevel(level);
    EXPECT_GE(s.seconds, 45.0f) << level.source;
    EXPECT_LE(s.seconds, 90.0f) << level.source;
    // The sum of the three obstacle kinds must rise, so one kind may fall if the others make up
    // for it. Enemy points must rise too, while jump points may stay equal.
    EXPECT_GT(s.barriers + s.bars + s.blocks, previous.barriers + previous.bars + previous.blocks)
        << level.source;
    EXPECT_GT(s.enemyPoints, previous.enemyPoints) << level.source;
    EXPECT_GE(s.jumpPoints, previous.jumpPoints) << level.source;
    EXPECT_GE(s.jumpPoints, s.gaps) << level.source;
    previous = s;
  }
}

TEST(ShippedLevelsTest, FirstLevelTeachesTheFiveRoadMovesInOrder) {
  const std::vector<LevelData> levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  const std::vector<TutorialZoneData>& zones = levels[0].tutorialZones;
  const std::vector<TutorialKind> expected = {TutorialKind::Left, TutorialKind::Right,
                                              TutorialKind::Jump, TutorialKind::Slide,
                                              TutorialKind::Tab};
  ASSERT_EQ(zones.size(), expected.size());
  for (size_t i = 0; i < zones.size(); ++i) {
    EXPECT_EQ(zones[i].kind, expected[i]) << "zone " << i;
    // Room to take in each lesson before the next prompt.
    if (i > 0) {
      // Measured from the end of one zone to the start of the next: after a zone that ends at z
      // 60, the next may start at 80 but not at 79.
      EXPECT_GE(zones[i].z.from - zones[i - 1].z.to, 20.0f) << "zone " << i;
    }
  }
  EXPECT_TRUE(CheckTutorialRun(levels[0]).empty());
  for (size_t n = 1; n < levels.size(); ++n)
    EXPECT_TRUE(levels[n].tutorialZones.empty()) << levels[n].source;
}

// Control comes back when the first ride lands, after the last prompt: the first obstacle from
// there is in sight for a while before the hero reaches it, and no coin hides it.
TEST(ShippedLevelsTest, FirstLevelsFirstFreeObstacleIsSeenInTimeAndClearOfCoins) {
  const std::vector<LevelData> levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  const LevelData& level = levels[0];
  ASSERT_FALSE(level.jumpPoints.empty());
  ASSERT_FALSE(level.tutorialZones.empty());
  // The landing of the first jump point, where the player takes over.
  const float handOver = level.jumpPoints.front().land;
  ASSERT_GT(handOver, level.tutorialZones.back().z.to);
  const ObstacleData* first = nullptr;
  for (const ObstacleData& o : level.obstacles) {
    // Keeps the smallest start beyond the landing, so the obstacles need not be sorted. The
    // pointer leads into levels, which lives until the test ends.
    if (o.z.from > handOver && (first == nullptr || o.z.from < first->z.from)) first = &o;
  }
  ASSERT_NE(first, nullptr);
  // Distance over run speed gives seconds, so a faster hero needs the obstacle placed further on.
  EXPECT_GE((first->z.from - handOver) / RoadMetrics::kRunSpeed, 2.5f)
      << "seconds from the landing to the obstacle at z " << first->z.from;
  for (const GoldRunData& run : level.gold) {
    // A coin run in a lane the obstacle leaves free cannot cover it.
    if (std::find(first->lanes.begin(), first->lanes.end(), run.lane) == first->lanes.end())
      continue;
    for (int i = 0; i < run.count; ++i) {
      const float z = run.z + static_cast<float>(i) * run.spacing;
      // For an obstacle from z 100 to 102, coins at 97 and 103 are accepted and those between are
      // not. The wider margin lies on the side the hero comes from.
      EXPECT_FALSE(z > first->z.from - 3.0f && z < first->z.to + 1.0f)
          << "a coin at z " << z << " in lane " << run.lane << " covers the obstacle";
    }
  }
}

TEST(ShippedLevelsTest, EveryEnemyPointHasItsTableRow) {
  engine::World world;
  DataManager& data = world.CreateObject("DataManager").AddBehaviour<DataManager>();
  ASSERT_TRUE(data.LoadTables());
  const std::vector<EnemiesField>& rows = data.dataEnemies->listdataEnemies;
  const std::vector<LevelData> levels = ShippedLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    // Table rows count levels from 1, the vector from 0.
    const int number = static_cast<int>(i) + 1;
    const auto count = std::count_if(rows.begin(), rows.end(),
                                     [number](const EnemiesField& e) { return e.Level == number; });
    // Spare rows are accepted; too few are not.
    EXPECT_GE(count, static_cast<long>(levels[i].enemyPoints.size()))
        << levels[i].source << ": a point without a row stays empty";
  }
}
