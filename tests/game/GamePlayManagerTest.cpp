/*
 * Checks how the manager chooses, builds and follows a level, with ten stub templates in place of
 * shipped ones. The saved progress keys feed both NextLevel, which moves them on, and
 * LoadCurrentLevel, which turns them into a scene object. Tests set the keys and manager fields
 * first, then step the world: one frame builds the level and the next finds its hero. A level that
 * can't be built is replaced by level 1 while the saved progress stays as it was.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/IntArrayStore.h"
#include "game/shell/KeySave.h"

using namespace game;

namespace {

// GoogleTest builds a fresh fixture for each test, so settings and scene objects don't carry over;
// the installed store pointer and isChooseLevel are global and need resetting by hand.
class GamePlayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Install(&store);
    GameStatus::isChooseLevel = false;
    for (int level = 1; level <= 10; ++level) {
      // The level is captured by value because the builder runs later, when the loop variable is
      // gone.
      world.RegisterTemplate(GamePlayManager::LevelTemplatePath(level), [level](engine::World& w) {
        engine::SceneObject& root = w.CreateObject("Level" + std::to_string(level));
        engine::SceneObject& hero = w.CreateObject("Hero", &root);
        hero.transform().SetLocalPosition({0.0f, 0.5f, 2.0f});
        hero.AddBehaviour<PlayerParrent>();
        return &root;
      });
    }
  }
  // The global pointer is cleared while the store still exists, so it never points at a destroyed
  // member.
  void TearDown() override {
    engine::SettingsStore::Install(nullptr);
    GameStatus::isChooseLevel = false;
  }
  // The fields are set before the first frame, when the level is loaded. A loadLevel of 0 forces
  // nothing and leaves the choice to the saved keys.
  GamePlayManager& MakeManager(int maxLevel, int loadLevel = 0) {
    engine::SceneObject& env = world.CreateObject("Environment");
    engine::SceneObject& object = world.CreateObject("GamePlayManager");
    GamePlayManager& manager = object.AddBehaviour<GamePlayManager>();
    manager.maxLevelNumber = maxLevel;
    manager.loadLevel = loadLevel;
    manager.environment.Reset(&env);
    return manager;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  }
  std::string LoadedLevelName(GamePlayManager& m) { return m.g ? m.g->name() : ""; }

  engine::SettingsStore store;
  engine::World world;
};

TEST_F(GamePlayManagerTest, ProgressionRule) {
  struct Case {
    int current, currentUI;
    std::vector<int> listBefore;
    int expectUI;
    bool random;
  };
  // From 3 the next level is simply 4. From 10 the list is filled with 1 to 10 and a draw is
  // appended. In the last row template 7 is below 10, yet the draw goes on because displayed level
  // 12 is past the authored run.
  const Case cases[] = {
      {3, 3, {}, 4, false},
      {10, 10, {}, 11, true},
      {7, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4}, 13, true},
  };
  for (const Case& c : cases) {
    // The cases share one store, so a list left by an earlier row would change the next result.
    store.DeleteAll();
    store.SetInt(KeySave::CurrentLevel, c.current);
    store.SetInt(KeySave::CurrentLevelUI, c.currentUI);
    if (!c.listBefore.empty()) IntArrayStore::SetIntArray(KeySave::ListLevel, c.listBefore);
    GamePlayManager& m = MakeManager(10);
    m.NextLevel();
    const int next = store.GetInt(KeySave::CurrentLevel);
    EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI), c.expectUI);
    const std::vector<int> list = IntArrayStore::GetIntArray(KeySave::ListLevel);
    if (!c.random) {
      EXPECT_EQ(next, c.current + 1);
      EXPECT_TRUE(list.empty()) << "inside the authored run the list is untouched";
      continue;
    }
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 9) << "the last authored template is never drawn";
    std::vector<int> expected =
        c.listBefore.empty() ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} : c.listBefore;
    expected.push_back(next);
    EXPECT_EQ(list, expected);
  }
}

// Nine wins lead from level 1 to 10 without a list. The tenth stores 1 to 10 plus one draw, 11
// entries, and two more wins make 13, so displayed level 13 is the list's thirteenth entry.
TEST_F(GamePlayManagerTest, WorkedExampleBuildsTheDisplayedLevelMap) {
  engine::Random::Seed(7);
  GamePlayManager& m = MakeManager(10);
  store.SetInt(KeySave::CurrentLevel, 1);
  store.SetInt(KeySave::CurrentLevelUI, 1);
  for (int won = 1; won <= 12; ++won) m.NextLevel();
  const std::vector<int> list = IntArrayStore::GetIntArray(KeySave::ListLevel);
  ASSERT_EQ(list.size(), 13u) << "templates 1..10, then one drawn per win from the tenth on";
  for (int k = 0; k < 10; ++k) EXPECT_EQ(list[static_cast<size_t>(k)], k + 1);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI), 13);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevel), list.back()) << "plays the last drawn template";
}

TEST_F(GamePlayManagerTest, LoadsTheRightTemplateAndFindsTheHeroNextFrame) {
  store.SetInt(KeySave::CurrentLevel, 3);
  GamePlayManager& m = MakeManager(10);
  Step();
  EXPECT_EQ(LoadedLevelName(m), "Level3");
  EXPECT_FALSE(m.playerParrent);
  // A nonzero amount lets the later check show that loading a level clears it.
  m.GoldHasGot = 40;
  Step();
  ASSERT_TRUE(m.playerParrent);
  EXPECT_FLOAT_EQ(m.offsetZ, 2.0f);

  m.DestroyLevel();
  Step();
  EXPECT_FALSE(m.playerParrent);
  // The chosen level 5 now wins over the saved level 3.
  GameStatus::isChooseLevel = true;
  store.SetInt(KeySave::LevelChoose, 5);
  m.LoadCurrentLevel();
  EXPECT_EQ(LoadedLevelName(m), "Level5");
  EXPECT_EQ(m.GoldHasGot, 0);

  // A forced level wins even over the choice, which is still switched on with 5.
  m.loadLevel = 2;
  m.DestroyLevel();
  Step();
  m.LoadCurrentLevel();
  EXPECT_EQ(LoadedLevelName(m), "Level2");
}

// A level with nothing to copy (no such template, or a file the loader refused) plays level 1.
TEST_F(GamePlayManagerTest, ALevelWithNoTemplateFallsBackToTheFirstWithALine) {
  world.RegisterTemplate(GamePlayManager::LevelTemplatePath(7),
                         [](engine::World&) -> engine::SceneObject* { return nullptr; });
  struct Case {
    int stored;
    int forced;  // loadLevel
  };
  // The rows cover a number too high, zero, a negative one, a template that returns null, and a
  // forced 11 while the saved level 1 is fine.
  for (const Case c : {Case{99999, 0}, Case{0, 0}, Case{-3, 0}, Case{7, 0}, Case{1, 11}}) {
    store.SetInt(KeySave::CurrentLevel, c.stored);
    engine::LogCapture log;
    GamePlayManager& m = MakeManager(10, c.forced);
    Step(2);
    const int asked = c.forced != 0 ? c.forced : c.stored;
    EXPECT_EQ(LoadedLevelName(m), "Level1") << asked;
    EXPECT_EQ(m.playedLevel, 1) << "the enemies and the boss are level 1's too";
    EXPECT_TRUE(m.playerParrent) << asked;
    // The space after the number keeps Level1 from matching inside Level11.
    EXPECT_TRUE(log.Contains("Level" + std::to_string(asked) + " ")) << asked;
    EXPECT_TRUE(log.Contains("playing level 1")) << asked;
    EXPECT_EQ(store.GetInt(KeySave::CurrentLevel), c.stored) << "the saved progress stays";
    m.DestroyLevel();
    engine::Destroy(&m.gameObject());
    Step();
  }
}

TEST_F(GamePlayManagerTest, SurroundingsFollowTheHerosHeightAndDepth) {
  GamePlayManager& m = MakeManager(10);
  m.environment->transform().SetPosition({3.0f, 0.0f, 0.0f});
  Step(2);
  ASSERT_TRUE(m.playerParrent);
  // Height and depth follow the hero plus the offsets, but the hero's sideways 1.5 must leave the
  // surroundings at x 0.
  m.playerParrent->transform().SetPosition({1.5f, 1.0f, 12.0f});
  Step();
  const glm::vec3 env = m.environment->transform().position();
  EXPECT_FLOAT_EQ(env.x, 0.0f) << "moved to the origin when the hero was found";
  EXPECT_FLOAT_EQ(env.y, 1.0f + m.offsetY);
  EXPECT_FLOAT_EQ(env.z, 12.0f + m.offsetZ);
}

}  // namespace
