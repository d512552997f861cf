/*
 * Checks how a LevelManager fills its enemy points. About a second of frames after it is made, it
 * takes the data rows of the level being played and creates one enemy per point from the template
 * each row names, with the row's values. The fixture supplies templates, settings and data. Each
 * test sets its rows and level number first, then makes the manager and steps the world.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/DataManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LevelManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/KeySave.h"

using namespace game;

namespace {

EnemiesField Row(int level, const char* id, float atk, float gold) {
  EnemiesField row;
  row.Level = level;
  row.IdEnemy = id;
  row.Atk = atk;
  row.RewardGold = gold;
  return row;
}

class LevelManagerTest : public ::testing::Test {
 protected:
  // The installed store and the choose-level flag are global, so they are set before each test.
  // TearDown uninstalls the store while it still exists, since the members are destroyed only
  // afterwards.
  void SetUp() override {
    engine::SettingsStore::Install(&store);
    GameStatus::isChooseLevel = false;
    for (const char* id : {"Enemy1", "Enemy2", "Enemy3"}) {
      // The created object is named after its id, which lets the tests tell which row an enemy
      // came from.
      world.RegisterTemplate(LevelManager::EnemyTemplatePath(id), [id](engine::World& w) {
        engine::SceneObject& root = w.CreateObject(id);
        Enemy& enemy = root.AddBehaviour<Enemy>();
        enemy.atk = 999.0f;  // the row's values must win over the template's
        enemy.goldRW = 999.0f;
        return &root;
      });
    }
    data = &world.CreateObject("DataManager").AddBehaviour<DataManager>();
  }
  void TearDown() override {
    engine::SettingsStore::Install(nullptr);
    engine::Time::timeScale = 1.0f;
  }

  void Rows(const std::vector<EnemiesField>& rows) { data->dataEnemies->listdataEnemies = rows; }
  LevelManager& MakeLevel(int points) {
    engine::World::BuildScope scope(world);
    engine::SceneObject& object = world.CreateObject("LevelManager");
    object.transform().SetPosition({0.0f, 0.0f, 100.0f});
    LevelManager& manager = object.AddBehaviour<LevelManager>();
    for (int i = 0; i < points; ++i) {
      engine::SceneObject& p = world.CreateObject("Point", &object);
      // Points cycle through x -1.5, 0 and 1.5 and lie 10 apart along z. Point 1 is at local (0,
      // 0, 10), which is z 110 in the world with the manager at 100.
      p.transform().SetLocalPosition({static_cast<float>(i % 3 - 1) * 1.5f, 0.0f, 10.0f * i});
      manager.enemyPoints.emplace_back(&p);
    }
    return manager;
  }
  void Seconds(float realSeconds) {
    // Adding a half rounds to the nearest frame: 1.1 seconds become 66 frames.
    for (int i = 0; i < static_cast<int>(realSeconds * 60.0f + 0.5f); ++i) world.Frame(1 / 60.0f);
  }

  engine::SettingsStore store;
  engine::World world;
  DataManager* data = nullptr;
};

TEST_F(LevelManagerTest, FillsPointsInOrderWithThisLevelsRowsOneRealSecondLater) {
  // The level 2 row sits between the two level 1 rows, so the second point gets Enemy3 only if
  // other levels' rows are skipped without using up a point.
  Rows({Row(1, "Enemy1", 10, 3.5f), Row(2, "Enemy2", 20, 4), Row(1, "Enemy3", 30, 5)});
  store.SetInt(KeySave::CurrentLevel, 1);
  LevelManager& m = MakeLevel(2);
  engine::Time::timeScale = 0.0f;  // a frozen game does not hold the spawn back
  Seconds(0.9f);
  EXPECT_TRUE(m.enemies.empty());
  Seconds(0.2f);
  ASSERT_EQ(m.enemies.size(), 2u);
  EXPECT_EQ(m.enemies[0]->gameObject().name(), "Enemy1");
  EXPECT_EQ(m.enemies[1]->gameObject().name(), "Enemy3");
  EXPECT_FLOAT_EQ(m.enemies[1]->atk, 30.0f);
  EXPECT_FLOAT_EQ(m.enemies[1]->goldRW, 5.0f);
  const glm::vec3 p = m.enemies[1]->transform().position();
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 110.0f) << "the point's local position under the manager";
  EXPECT_EQ(m.enemies[0]->transform().parent(), &m.transform());
}

TEST_F(LevelManagerTest, SpawnsAsManyAsBothPointsAndRowsAllow) {
  std::vector<EnemiesField> five(5, Row(3, "Enemy1", 10, 1));
  Rows(five);
  // With the flag set, the level number comes from LevelChoose; CurrentLevel is not set in this
  // test.
  GameStatus::isChooseLevel = true;
  store.SetInt(KeySave::LevelChoose, 3);
  LevelManager& three = MakeLevel(3);
  LevelManager& seven = MakeLevel(7);  // more points than rows: the extra points stay empty
  Seconds(1.1f);
  EXPECT_EQ(three.enemies.size(), 3u);
  EXPECT_EQ(seven.enemies.size(), 5u);
  GameStatus::isChooseLevel = false;
}

TEST_F(LevelManagerTest, MissingEnemyTemplateLogsAndCopiesNothing) {
  Rows({Row(1, "Ghost", 10, 1), Row(1, "Enemy2", 10, 1)});
  LevelManager& m = MakeLevel(2);
  engine::LogCapture log;
  Seconds(1.1f);
  // The row without a template leaves no empty entry in the list, and the row after it still
  // spawns.
  ASSERT_EQ(m.enemies.size(), 1u);
  EXPECT_EQ(m.enemies[0]->gameObject().name(), "Enemy2");
  bool named = false;
  for (const auto& line : log.lines())
    named |= line.text.find("Enemies/Ghost") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
