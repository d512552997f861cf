/*
 * Checks the hero, enemy and boss tables the game ships, and what DataManager does when a table is
 * missing or has no usable row. The fixture loads the shipped tables, and its tests compare rows
 * with each other and with the golem stats to keep the difficulty in bounds. The failure tests
 * point LoadTables at folders of their own, where one file is spoiled and the others are copies of
 * the shipped ones. In each of those LoadTables returns false, and the log has to say why.
 */
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AssetFiles.h"
#include "game/content/bosses/BossArena.h"
#include "game/data/DataManager.h"

using namespace game;

namespace {

// The number of levels the tables must cover, counted apart from the level files that exist.
constexpr int kAuthoredLevels = 20;

class ShippedTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LogCapture log;
    ASSERT_TRUE(data.LoadTables());
    // The shipped tables must load without a line of any level, not just without errors.
    EXPECT_TRUE(log.lines().empty());
  }
  engine::World world;
  // Members are built in this order, world before data and data before the references below. Those
  // references are bound before SetUp loads anything, so LoadTables has to fill the existing lists
  // and not put new table objects in their place.
  DataManager& data = world.CreateObject("DataManager").AddBehaviour<DataManager>();
  const std::vector<HeroProperties>& hero = data.dataHero->listdataHero;
  const std::vector<EnemiesField>& enemies = data.dataEnemies->listdataEnemies;
  const std::vector<BossProperties>& bosses = data.dataBoss->listdataBoss;
};

TEST_F(ShippedTablesTest, EveryLevelHasItsBossAndEnemiesAndEveryUpgradeItsRow) {
  EXPECT_EQ(DataManager::instance.get(), &data);
  ASSERT_GE(hero.size(), 30u);
  // Row i holds level i + 1, with no gap or repeat, so a row can be found by its position.
  for (size_t i = 0; i < hero.size(); ++i) EXPECT_EQ(hero[i].Level, static_cast<int>(i) + 1);
  ASSERT_GE(bosses.size(), static_cast<size_t>(kAuthoredLevels));
  const std::set<std::string> kinds = {"Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5", "Enemy6"};
  for (int level = 1; level <= kAuthoredLevels; ++level) {
    EXPECT_EQ(bosses[level - 1].Level, level) << "the boss is taken by position";
    const auto count = std::count_if(enemies.begin(), enemies.end(),
                                     [&](const EnemiesField& e) { return e.Level == level; });
    EXPECT_GE(count, 8) << "level " << level;
  }
  for (const EnemiesField& e : enemies) {
    EXPECT_TRUE(kinds.count(e.IdEnemy)) << e.IdEnemy;
    EXPECT_GT(e.Atk, 0.0f);
    EXPECT_GT(e.RewardGold, 0.0f);
  }
}

TEST_F(ShippedTablesTest, LevelOneIsEasyAndLaterLevelsAskForUpgrades) {
  const HeroProperties& fresh = hero[0];
  for (const EnemiesField& e : enemies) {
    if (e.Level != 1) continue;
    // One enemy hit takes a tenth to a fifth of a fresh hero's health: with 100 health, an attack
    // of 10 to 20.
    EXPECT_GE(e.Atk / fresh.Hp, 0.10f) << e.IdEnemy;
    EXPECT_LE(e.Atk / fresh.Hp, 0.20f) << e.IdEnemy;
  }
  // The boss dies once its health falls below zero; its defence comes from its template (the
  // first level's is the first golem).
  const float firstDefence = content::GolemStatsOf(1).def;
  const float perStrike = fresh.Atk - firstDefence;
  // With 100 health and 10 a strike, ten strikes leave exactly zero, which is not yet below it, so
  // the floor plus one gives 11. Rounding up would give 10.
  const int strikes = static_cast<int>(std::floor(bosses[0].Hp / perStrike)) + 1;
  EXPECT_GE(strikes, 13);
  EXPECT_LE(strikes, 17);

  for (int level = 2; level <= kAuthoredLevels; ++level) {
    // Strictly rising, so two neighbouring levels may not share a boss's values.
    EXPECT_GT(bosses[level - 1].Hp, bosses[level - 2].Hp) << level;
    EXPECT_GT(bosses[level - 1].Atk, bosses[level - 2].Atk) << level;
  }
  for (size_t i = 1; i < hero.size(); ++i) {
    EXPECT_GT(hero[i].Atk, hero[i - 1].Atk);
    EXPECT_GT(hero[i].Hp, hero[i - 1].Hp);
    EXPECT_GT(hero[i].Def, hero[i - 1].Def);
    EXPECT_GT(hero[i].GoldUpgrade, hero[i - 1].GoldUpgrade);
  }
  // Boss hits are not clamped: a defence above a boss's attack would heal the hero.
  const float weakestBoss =
      std::min_element(bosses.begin(), bosses.end(), [](const auto& a, const auto& b) {
        return a.Atk < b.Atk;
      })->Atk;
  // The last hero row has the highest defence, as shown by the loop above, so comparing it with
  // the weakest boss covers all pairs.
  EXPECT_LT(hero.back().Def, weakestBoss);
  for (int kind = 1; kind <= 3; ++kind) {
    EXPECT_GT(hero[0].Atk, content::GolemStatsOf(kind).def) << "a fresh hero's strike must hurt";
  }
}

TEST(DataManagerTest, MissingTablesAreLoggedAndLeaveEmptyTables) {
  engine::World world;
  DataManager& data = world.CreateObject("DataManager").AddBehaviour<DataManager>();
  world.CreateObject("Second").AddBehaviour<DataManager>();
  // The second manager is gone once a frame has run, and the first remains the one under test.
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(world.Find("Second"), nullptr) << "a second manager removes itself";
  engine::LogCapture log;
  EXPECT_FALSE(data.LoadTables("/nonexistent-table-folder"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4) << "three files, and the hero's fallback";
  EXPECT_TRUE(data.dataBoss->listdataBoss.empty());
  // The hero table is the exception to the empty tables: it gets one fallback row, while the
  // bosses stay empty.
  EXPECT_EQ(data.dataHero->listdataHero.size(), 1u);
}

// A hero table with no usable row would give a hero of 0 health and attack.
TEST(DataManagerTest, AnUnusableHeroTableFallsBackToTheShippedFirstRow) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("tables-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Good copies of the other two tables, so a failed load can only be due to hero.csv.
  for (const char* name : {"enemies.csv", "bosses.csv"})
    std::ofstream(folder / name) << *engine::AssetFiles::ReadText(
        DataManager::ShippedTableFolder() / name);
  engine::World world;
  DataManager& shipped = world.CreateObject("Shipped").AddBehaviour<DataManager>();
  ASSERT_TRUE(shipped.LoadTables());
  // Taken from a normal load, so the expected values follow the shipped table when it is retuned.
  const HeroProperties first = shipped.dataHero->listdataHero.at(0);
  // No text at all, a header without rows, and a row that parses but gives zero attack and health:
  // all three count as unusable.
  for (const char* text :
       {"", "Level,Atk,Hp,Def,GoldUpgrade\n", "Level,Atk,Hp,Def,GoldUpgrade\n1,0,0,0,0\n"}) {
    std::ofstream(folder / "hero.csv") << text;
    DataManager data;
    engine::LogCapture log;
    // The load still reports failure, although the fallback leaves a hero that can be played.
    EXPECT_FALSE(data.LoadTables(folder)) << text;
    ASSERT_EQ(data.dataHero->listdataHero.size(), 1u) << text;
    const HeroProperties& row = data.dataHero->listdataHero[0];
    EXPECT_EQ(row.Atk, first.Atk);
    EXPECT_EQ(row.Hp, first.Hp);
    EXPECT_EQ(row.Def, first.Def);
    EXPECT_TRUE(log.Contains("hero.csv")) << text;
    EXPECT_TRUE(log.Contains("the shipped first row")) << text;
  }
  fs::remove_all(folder);
}

}  // namespace

// A table that reads but holds no row says so instead of leaving the levels empty silently.
TEST(DataManagerTest, AnEmptyEnemyTableIsSaid) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("empty-tables-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The hero and boss tables are sound copies, which leaves the enemy table as the one reason to
  // fail.
  for (const char* name : {"hero.csv", "bosses.csv"})
    std::ofstream(folder / name) << *engine::AssetFiles::ReadText(
        DataManager::ShippedTableFolder() / name);
  // Creates the file with no content, so it can be opened and read, unlike a missing one.
  std::ofstream(folder / "enemies.csv") << "";
  DataManager data;
  engine::LogCapture log;
  EXPECT_FALSE(data.LoadTables(folder));
  EXPECT_TRUE(log.Contains("enemies.csv has no usable row"));
  fs::remove_all(folder);
}
