/*
 * Takes enemies through their lives in a real gameplay scene: spawning from the tables, noticing
 * the hero, dying and being removed. The fixture stands the hero still in one lane; a test then
 * moves him in or out of an enemy's zones, or calls Die itself, and steps the world before looking
 * at the result. Die(false) is a blow, with sound and animation, and Die(true) is a knock that
 * throws the enemy off silently. Removal destroys the object, so tests that run that long hold a
 * Ref and check it before use.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataEnemies.h"
#include "game/enemies/Enemy6.h"
#include "game/enemies/EnemyRunner.h"
#include "game/shell/KeyBoolTrigger.h"
#include "game/shell/KeyTag.h"

using game::Enemy;
using game::KeyBoolTrigger;

namespace {

constexpr int kLane = -1;  // level 1's left lane is open from z 14 to 60
constexpr float kAt = 20.0f;

// The scene is a base class, so every test starts with a new world and an empty list of notes.
class EnemyTest : public ::testing::Test, public game::testing::CombatScene {
 protected:
  void SetUp() override { OpenStanding(kLane, kAt); }
  // The hero out of every enemy's way, far down the road behind them.
  void HeroAway() { PlaceHero(kLane, 4.0f); }
  std::vector<std::string> EnemySounds() {
    std::vector<std::string> out;
    for (const std::string& clip : Sounds()) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test and leaves out sword and coin clips.
      if (clip.rfind("enemyDie", 0) == 0) out.push_back(clip);
    }
    return out;
  }
};

// Opens a new scene for each level instead of using the fixture, which always opens level 1.
TEST(EnemySpawnTest, EveryShippedLevelFillsItsPointsWithItsRows) {
  for (int n = 1; n <= game::CountShippedLevels(); ++n) {
    game::testing::CombatScene s;  // fails on any error line, a missing template's too
    s.Open(n);
    s.StepSeconds(1.1f);
    const game::LevelManager& spawner = *s.manager->g->GetBehaviourInChildren<game::LevelManager>();
    std::vector<game::EnemiesField> rows;
    for (const game::EnemiesField& row : s.data->dataEnemies->listdataEnemies) {
      // Table order matters: the first row of a level belongs to its first spawn point, and so on.
      if (row.Level == n) rows.push_back(row);
    }
    ASSERT_EQ(spawner.enemies.size(), spawner.enemyPoints.size()) << "level " << n;
    for (size_t i = 0; i < spawner.enemies.size(); ++i) {
      const Enemy& enemy = *spawner.enemies[i];
      EXPECT_EQ(enemy.gameObject().name(), rows[i].IdEnemy) << n << ":" << i;
      EXPECT_FLOAT_EQ(enemy.atk, rows[i].Atk) << n << ":" << i;
      EXPECT_FLOAT_EQ(enemy.goldRW, rows[i].RewardGold) << n << ":" << i;
      EXPECT_EQ(enemy.spawnPoint, static_cast<int>(i));
      EXPECT_EQ(enemy.gameObject().tag(), game::KeyTag::Enemy);
      EXPECT_FALSE(enemy.colliderEnemy->isTrigger()) << "the hero's body sensor needs it solid";
    }
  }
}

TEST_F(EnemyTest, EachKindDiesWithItsSoundWhenStruckAndSilentlyWhenKnockedAway) {
  HeroAway();
  struct Case {
    const char* id;
    const char* sound;
  };
  // The digit is the clip's slot in the sound manager's enemyDie list; kinds 3, 5 and 6 share slot
  // 2.
  const Case cases[] = {{"Enemy1", "enemyDie0"}, {"Enemy2", "enemyDie3"}, {"Enemy3", "enemyDie2"},
                        {"Enemy4", "enemyDie1"}, {"Enemy5", "enemyDie2"}, {"Enemy6", "enemyDie2"}};
  float z = 30.0f;
  for (const Case& c : cases) {
    Enemy& struck = Spawn(c.id, 1, z);
    Enemy& knocked = Spawn(c.id, 0, z);
    z += 3.0f;
    Step();
    // Both enemies die after this count, so a total of one more proves that the knocked one was
    // silent.
    const size_t before = EnemySounds().size();
    struck.Die(false);
    knocked.Die(true);
    Step(2);
    const std::vector<std::string> sounds = EnemySounds();
    ASSERT_EQ(sounds.size(), before + 1) << c.id;
    EXPECT_EQ(sounds.back(), c.sound) << c.id;
    EXPECT_FALSE(struck.colliderEnemy->enabled());
    EXPECT_TRUE(struck.animatorEnemy->GetBool(KeyBoolTrigger::enemyDie)) << c.id;
  }
}

TEST_F(EnemyTest, AStruckEnemyStaysWhereItDiedThenSinksAwayInGameTime) {
  HeroAway();
  Enemy& enemy = Spawn("Enemy2", 1, 30.0f);
  StepSeconds(0.3f);
  const glm::vec3 at = enemy.transform().position();
  enemy.Die(false);
  StepSeconds(0.8f);
  EXPECT_NEAR(glm::distance(enemy.transform().position(), at), 0.0f, 0.02f)
      << "its body has no solid collider left, yet it must not drop through the road";
  // Turns false when the enemy is destroyed, where the plain reference would dangle.
  engine::Ref<Enemy> handle(&enemy);
  // One second of frozen time would be enough to show the sink if it ran on real time. In game
  // time the body rests at 0.8 s, is well down at 1.4 s and is gone by 2.0 s.
  engine::Time::timeScale = 0.0f;
  StepSeconds(1.0f);
  ASSERT_TRUE(handle);
  EXPECT_NEAR(handle->transform().position().y, at.y, 0.02f) << "frozen time holds the sink";
  // The time scale is global, so it has to be put back for the rest of the test.
  engine::Time::timeScale = 1.0f;
  StepSeconds(0.6f);
  ASSERT_TRUE(handle);
  EXPECT_LT(handle->transform().position().y, at.y - 0.5f);
  StepSeconds(0.6f);
  EXPECT_FALSE(handle) << "gone once it has sunk 2 units";
}

TEST_F(EnemyTest, AKnockAwayThrowsTheEnemyUpSidewaysAndOnAlongTheRoad) {
  HeroAway();
  Enemy& enemy = Spawn("Enemy1", 1, 30.0f);
  Step();
  enemy.Die(true);
  engine::Ref<engine::Rigidbody> body = enemy.thisRigidbody;
  Step(3);
  const glm::vec3 v = body->velocity();
  // The throw may go to either side, so only the size of the sideways speed is checked.
  EXPECT_NEAR(std::fabs(v.x), 9.0f, 0.01f);
  EXPECT_GT(v.y, 11.0f);
  EXPECT_NEAR(v.z, 9.0f, 0.01f);
}

TEST_F(EnemyTest, TheRangeZoneAttacksOnceAndTheDetectionZoneReArms) {
  HeroAway();
  Enemy& club = Spawn("Enemy1", 0, 40.0f);
  auto& boar = static_cast<game::EnemyRunner&>(Spawn("Enemy3", 1, 50.0f));
  Step(2);
  // Two units in front of the goblin at 40. The steps after each move let the zones notice the
  // hero entering or leaving.
  PlaceHero(0, 38.0f);  // in the goblin's range
  Step(3);
  PlaceHero(0, 20.0f);
  Step(3);
  PlaceHero(0, 38.0f);
  Step(3);
  EXPECT_EQ(CountNotes("attack"), 1) << "once per enemy";
  EXPECT_FALSE(club.isDie);

  // The hero is 12 ahead of the boar's starting place at 50 and two lanes to the side.
  PlaceHero(kLane, 38.0f);  // the boar sees the hero in any lane, 16 ahead of it
  Step(3);
  EXPECT_TRUE(boar.isRun);
  EXPECT_TRUE(boar.animatorEnemy->GetBool(KeyBoolTrigger::enemyRun));
  StepSeconds(0.5f);
  EXPECT_LT(boar.transform().position().z, 50.0f - 2.0f);
  HeroAway();
  Step(3);
  EXPECT_FALSE(boar.isRun);
  const float stoppedAt = boar.transform().position().z;
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(boar.transform().position().z, stoppedAt);
  PlaceHero(kLane, stoppedAt - 12.0f);
  Step(3);
  EXPECT_TRUE(boar.isRun) << "entering again starts it again";
}

TEST_F(EnemyTest, TheBombBurstsAsTheHeroComesAndItsBodyStillHurts) {
  HeroAway();
  auto& bomb = static_cast<game::Enemy6&>(Spawn("Enemy6", kLane, 40.0f, 40.0f, 5.0f));
  engine::Ref<Enemy> handle(&bomb);
  Step(2);
  // The hero has to run here, because the bomb is judged by how close he gets before it bursts.
  hero()->isStopRunning = false;
  PlaceHero(kLane, 32.0f);
  // The step limit turns a bomb that never bursts into a failed check instead of an endless loop.
  for (int i = 0; i < 120 && CountNotes("explode") == 0; ++i) Step();
  ASSERT_EQ(CountNotes("explode"), 1);
  EXPECT_FALSE(bomb.animatorEnemy->gameObject().activeSelf()) << "the model is gone";
  EXPECT_FALSE(bomb.isDie) << "the blast is not a death";
  const float gap = bomb.transform().position().z - hero()->transform().position().z;
  EXPECT_GT(gap, 0.5f);
  EXPECT_LT(gap, 1.5f) << "it bursts just before the hero reaches it";
  StepSeconds(0.3f);
  // The bomb was spawned with an attack of 40, which leaves the hero 60.
  EXPECT_FLOAT_EQ(hero()->currentHp, 60.0f) << "running into what is left of it hurts";
  StepSeconds(1.5f);
  EXPECT_FALSE(handle) << "removed 0.5 s after the blast plus its sink";
}

TEST_F(EnemyTest, AKnockedBombHangsWithoutGravityUntilItsModelBurstsIt) {
  HeroAway();
  auto& bomb = static_cast<game::Enemy6&>(Spawn("Enemy6", 1, 30.0f));
  engine::Ref<Enemy> handle(&bomb);
  Step(2);
  bomb.Die(true);
  // A struck enemy is gone after this long, so finding the bomb still here shows that its removal
  // has not started.
  StepSeconds(2.0f);
  ASSERT_TRUE(handle);
  EXPECT_FALSE(bomb.thisRigidbody->useGravity());
  EXPECT_FALSE(bomb.animatorEnemy->GetBool(KeyBoolTrigger::enemyDie)) << "no death animation";
  EXPECT_TRUE(EnemySounds().empty());
  // The handler is found by its name on the model's object, not on the enemy, so renaming it would
  // still compile but leave the bomb hanging.
  bomb.animatorEnemy->gameObject().SendMessage("DieOnAttack");
  StepSeconds(1.6f);
  EXPECT_FALSE(handle);
}

}  // namespace
