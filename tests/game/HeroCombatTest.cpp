/*
 * Plays short fights on an open stretch of level 1 and checks what the hero's taps, dashes, hits
 * and collisions do to enemies, gold, health, sounds and animator triggers. The fixture stands the
 * hero in the lane; a test then spawns enemies ahead, taps or lets the hero run, and steps the
 * world before reading the result. Enemies have to be stepped into `listEnemies` before a tap can
 * find them, and a swing has to end before the next tap counts. Health limits are tested in a
 * scene built anew for each case.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "LevelOne.h"
#include "engine/anim/AimConstraint.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeyBoolTrigger.h"

using game::EventID;
using game::KeyBoolTrigger;

namespace {

// Level 1 is open in the left lane from z 14 to 60 but for a few coins.
constexpr int kLane = -1;
// The z the hero stands at. The stretch checked in `SetUp` follows from it: 20 - 6 = 14 to 20 + 40
// = 60.
constexpr float kAt = 20.0f;

// GoogleTest builds a new fixture object for each test, so the recorded events and triggers start
// empty. Gold is read through a static call, so tests compare it with the amount at their own
// start.
class HeroCombatTest : public ::testing::Test, public game::testing::CombatScene {
 protected:
  // The lane check comes first: a fatal failure in `SetUp` skips the test body, so a changed level
  // shows up here and not as odd fight results.
  void SetUp() override {
    // The fights below need the lane clear from behind the hero to the runner's start.
    ASSERT_TRUE(
        game::testing::LaneIsOpen(game::testing::LevelOne(), kLane, {kAt - 6.0f, kAt + 40.0f}))
        << "level 1 changed: pick another open stretch for these fights";
    OpenStanding(kLane, kAt);
  }
  // Valid only once the scene is open, since the hero is reached through the manager.
  game::PlayerParrent& h() { return *hero(); }
  // Waits out the swing, so the next tap strikes.
  void AfterSwing() {
    // 45 frames. A failed ASSERT below leaves only this helper; the calling test runs on.
    StepSeconds(0.75f);
    ASSERT_TRUE(h().isEndAnim);
  }
};

TEST_F(HeroCombatTest, DashesOnlyToAnEnemyMoreThanTwoUnitsAhead) {
  struct Case {
    float ahead;
    bool dash;
  };
  // 2.0 is the boundary and still strikes on the spot. The hero is put back for each case because
  // a dash moves it.
  for (const Case c : {Case{1.5f, false}, Case{2.0f, false}, Case{2.4f, true}, Case{5.0f, true}}) {
    PlaceHero(kLane, kAt);
    game::Enemy& enemy = Spawn("Enemy1", kLane, kAt + c.ahead);
    Step(2);
    ASSERT_EQ(h().listEnemies.size(), 1u) << c.ahead;
    Tap();
    EXPECT_EQ(enemy.isDie, !c.dash) << c.ahead << ": a dash strikes when it arrives";
    EXPECT_EQ(h().trailEffect->emitting, c.dash) << c.ahead;
    StepSeconds(0.2f);
    EXPECT_TRUE(enemy.isDie) << c.ahead;
    EXPECT_FALSE(h().trailEffect->emitting) << c.ahead;
    // A dash stops 2 units short of the enemy: for 2.4 the hero ends at 20.4, for 5.0 at 23.
    // Without a dash it stays at 20.
    const float expectZ = c.dash ? kAt + c.ahead - 2.0f : kAt;
    EXPECT_NEAR(HeroZ(), expectZ, 0.02f) << c.ahead;
    AfterSwing();
  }
}

TEST_F(HeroCombatTest, ComboGoesOneTwoThreeAndStartsOverAfterThreeQuietSeconds) {
  EXPECT_EQ(h().atkCombo, 1);
  std::vector<int> steps;
  for (int i = 0; i < 4; ++i) {
    Tap();
    steps.push_back(h().atkCombo);
    AfterSwing();
  }
  // The step moves on before the swing is triggered, so from 1 the first tap plays `fight2`, and 3
  // wraps to 1.
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 1, 2}));
  EXPECT_EQ(triggers, (std::vector<std::string>{KeyBoolTrigger::run, KeyBoolTrigger::fight2,
                                                KeyBoolTrigger::fight3, KeyBoolTrigger::fight1,
                                                KeyBoolTrigger::fight2}));
  StepSeconds(3.2f);
  Tap();  // after the pause this strike keeps its step...
  EXPECT_EQ(triggers.back(), KeyBoolTrigger::fight3);
  AfterSwing();
  Tap();  // ...and the next starts over
  EXPECT_EQ(triggers.back(), KeyBoolTrigger::fight1);
  EXPECT_EQ(h().atkCombo, 1);
}

TEST_F(HeroCombatTest, StrikesAtCloseEnemiesShowTheStepAfterTheEffect) {
  std::vector<std::string> effects;
  for (int i = 0; i < 3; ++i) {
    Spawn("Enemy1", kLane, HeroZ() + 1.5f);
    Step(2);
    // Remembers how many sounds were already played, so only those added by this tap are searched.
    const size_t before = Sounds().size();
    Tap();
    Step();
    const std::vector<std::string> sounds = Sounds();
    for (size_t s = before; s < sounds.size(); ++s) {
      if (sounds[s].rfind("sword", 0) == 0) effects.push_back(sounds[s]);
    }
    AfterSwing();
  }
  // The sound follows the step before the tap and the swing the step after it: the first tap, at
  // step 1, gives `sword0` together with `fight2`.
  EXPECT_EQ(effects, (std::vector<std::string>{"sword0", "sword1", "sword2"}));
  std::vector<std::string> swings;
  std::copy_if(triggers.begin(), triggers.end(), std::back_inserter(swings),
               [](const std::string& t) { return t.rfind("fight", 0) == 0; });
  EXPECT_EQ(swings, (std::vector<std::string>{KeyBoolTrigger::fight2, KeyBoolTrigger::fight3,
                                              KeyBoolTrigger::fight1}));
}

// A struck enemy falls where it stood; the hero running on must not pass through its figure
// while it falls and sinks.
TEST_F(HeroCombatTest, AStruckEnemysFigureStaysAheadOfTheHeroRunningOn) {
  game::Enemy& enemy = Spawn("Enemy1", kLane, kAt + 3.0f);
  Step(2);
  Tap();
  StepSeconds(0.2f);
  ASSERT_TRUE(enemy.isDie);
  // Held as a Ref because the model can be destroyed during the loop, which therefore tests it
  // before each use.
  engine::Ref<engine::Animator> model = enemy.animatorEnemy;
  ASSERT_TRUE(model);
  const float figureAt = model->transform().position().z;
  // 50 frames at 7/60 a frame make about 5.8 units. The dash left the hero near 21, so it ends
  // near 26.8, well past the enemy's place at 23.
  for (int i = 0; i < 50 && model; ++i) {
    // The hero runs on at 7 units a second, up to and past where the enemy stood.
    glm::vec3 p = h().transform().position();
    p.z += 7.0f / 60.0f;
    h().transform().SetPosition(p);
    Step();
    if (!model) break;
    EXPECT_GE(model->transform().position().z, HeroZ() + game::Enemy::kKeepClear - 1e-3f) << i;
  }
  if (model) {
    EXPECT_GT(model->transform().position().z, figureAt) << "pushed on";
  }
}

TEST_F(HeroCombatTest, AKillPaysOnceAndTheNextEnemyKeepsItsPlace) {
  const int gold = game::GoldManager::Gold();
  // Both come into sight in the same step, the far one first.
  game::Enemy& second = Spawn("Enemy2", kLane, kAt + 4.5f, 20.0f, 12.0f);
  game::Enemy& first = Spawn("Enemy1", kLane, kAt + 1.5f, 20.0f, 7.9f);
  Step(2);
  ASSERT_EQ(h().listEnemies.size(), 2u);
  // Refilled by hand with the far enemy first and the near one twice, so the order and the single
  // entry must come from `AddToListEnemy`.
  h().listEnemies.clear();  // whichever contact the physics reports first
  h().AddToListEnemy(&second);
  h().AddToListEnemy(&first);
  h().AddToListEnemy(&first);
  ASSERT_EQ(h().listEnemies.size(), 2u) << "listed once";
  EXPECT_EQ(h().listEnemies.front().get(), &first) << "in road order";
  Tap();
  EXPECT_TRUE(first.isDie) << "the nearer one first";
  // The kill switches the first one's body off; later its trigger leaves the sensor too.
  AfterSwing();
  ASSERT_EQ(h().listEnemies.size(), 1u);
  EXPECT_EQ(h().listEnemies.front().get(), &second);
  EXPECT_EQ(game::GoldManager::Gold() - gold, 7) << "the reward is truncated";
  // A strike pays both the overall gold and the level's own count; running into an enemy pays only
  // the former.
  EXPECT_EQ(manager->GoldHasGot, 7);

  Tap();
  StepSeconds(0.3f);
  EXPECT_TRUE(second.isDie);
  AfterSwing();
  Tap();  // the list is empty: a swing at the air
  StepSeconds(2.0f);
  // 7.9 pays 7 and 12 pays 12, 19 together; the swing at the air adds nothing.
  EXPECT_EQ(game::GoldManager::Gold() - gold, 19);
  EXPECT_EQ(manager->GoldHasGot, 19);
  EXPECT_EQ(Count(EventID::UpdateCoin), 2);
  EXPECT_EQ(CountNotes("gold"), 2);
  const std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "coin0"), 2) << "a coin 0.3 s after a kill";
}

// The dash's target knocked away before the dash ends: the strike meets nothing and pays
// nothing, and the enemy behind it is not struck in its place.
TEST_F(HeroCombatTest, ADashWhoseTargetWasKnockedAwayPaysNothing) {
  const int gold = game::GoldManager::Gold();
  game::Enemy& target = Spawn("Enemy1", kLane, kAt + 4.0f);
  game::Enemy& behind = Spawn("Enemy2", kLane, kAt + 6.0f);
  Step(2);
  ASSERT_EQ(h().listEnemies.size(), 2u);
  Tap();
  ASSERT_TRUE(h().trailEffect->emitting) << "dashing";
  // Once the target is off the list, `behind` is the only enemy left on it, so a strike that
  // simply took the front entry on arrival would hit the wrong one.
  target.Die(true);  // knocked away, as a hit knocks the front enemy
  h().RemoveFromListEnemy(&target);
  // Long enough for the dash to end and for a coin sound 0.3 s after a kill to have been heard.
  StepSeconds(1.0f);
  EXPECT_FALSE(behind.isDie);
  EXPECT_EQ(game::GoldManager::Gold() - gold, 0);
  EXPECT_EQ(Count(EventID::UpdateCoin), 0);
  EXPECT_FALSE(h().trailEffect->emitting);
  const std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "coin0"), 0) << "no coin for nothing";
}

// A hit that cuts a swing short ends in its own time and frees the jump, with no further tap.
TEST_F(HeroCombatTest, AHitDuringASwingFreesTheJumpWhenItEnds) {
  Tap();
  // Six frames, 0.1 s, leave the swing under way when the hit lands.
  Step(6);
  ASSERT_FALSE(h().isEndAnim);
  h().Hit(1.0f);
  StepSeconds(0.6f);
  EXPECT_TRUE(h().isEndAnim);
}

TEST_F(HeroCombatTest, AStrikeSlowsTheGameForAThirdOfARealSecond) {
  Spawn("Enemy1", kLane, kAt + 1.5f);
  Step(2);
  Tap();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.7f);
  StepSeconds(0.27f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.7f);
  // 16 frames before and 4 now make 0.33 s of real time. At scale 0.7 that is only 0.23 s of game
  // time, so a timer on game time would still be running.
  StepSeconds(0.06f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << "0.3 s of real time, not of game time";
}

TEST_F(HeroCombatTest, RunningIntoAnEnemyCostsItsAttackWithoutDefenceAndStillPays) {
  h().currentDef = 5.0f;
  const int gold = game::GoldManager::Gold();
  game::Enemy& enemy = Spawn("Enemy5", kLane, kAt + 3.0f, 30.0f, 9.0f);
  h().isStopRunning = false;
  StepSeconds(0.6f);
  // 100 - 30 = 70. Had the defence of 5 counted, 75 would be left.
  EXPECT_FLOAT_EQ(h().currentHp, 70.0f);
  EXPECT_EQ(Count(EventID::OnHeroHit), 1);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::hit), 1);
  EXPECT_TRUE(enemy.isDie) << "the enemy in front is knocked away";
  EXPECT_EQ(CountNotes("knock"), 1);
  EXPECT_EQ(game::GoldManager::Gold() - gold, 9);
  EXPECT_EQ(manager->GoldHasGot, 0) << "the contact's gold is not the level's";
  EXPECT_TRUE(h().HpBar->gameObject().activeSelf());
  EXPECT_EQ(h().txtHp->text, "70");
  EXPECT_FLOAT_EQ(h().spriteRendererHpBar->size.x, 0.7f * h().hpsize.x);
  StepSeconds(2.1f);
  EXPECT_FALSE(h().HpBar->gameObject().activeSelf()) << "the bar hides 2 s after the change";
}

TEST_F(HeroCombatTest, ARunnerThatReachesTheHeroHurtsIt) {
  game::Enemy& boar = Spawn("Enemy3", kLane, kAt + 24.0f, 25.0f);
  h().isStopRunning = false;
  float z = boar.transform().position().z;
  for (int i = 0; i < 300 && !boar.isDie; ++i) {
    // Read before the step, so after the loop `z` is the last place the runner held alive. The
    // limit of 300 frames ends the loop if they never meet.
    z = boar.transform().position().z;
    Step();
  }
  EXPECT_LT(z, kAt + 24.0f - 2.0f) << "it ran at the hero";
  EXPECT_FLOAT_EQ(h().currentHp, 75.0f);
  EXPECT_EQ(Count(EventID::OnHeroHit), 1);
}

// Exactly zero is still alive: 30 - 30 leaves 0, while 30 - 30.5 kills and the health is then held
// at 0, not -0.5. Each case opens its own scene, as a dead hero could not serve the next one.
TEST(HeroHealthTest, DeathOnlyBelowZeroAndNothingAfterIt) {
  struct Case {
    float hp, dame;
    bool dies;
  };
  for (const Case c :
       {Case{30, 30, false}, Case{30, 30.5f, true}, Case{0, 0, false}, Case{0.5f, 1, true}}) {
    game::testing::CombatScene s;
    s.OpenStanding(kLane, kAt);
    game::PlayerParrent& hero = *s.hero();
    hero.currentHp = c.hp;
    hero.Hit(c.dame);
    EXPECT_EQ(hero.isDie, c.dies) << c.hp << " - " << c.dame;
    EXPECT_EQ(s.Count(EventID::Lose), c.dies ? 1 : 0);
    EXPECT_FLOAT_EQ(hero.currentHp, c.dies ? 0.0f : c.hp - c.dame);
    if (!c.dies) continue;
    EXPECT_EQ(hero.txtHp->text, "0");
    // Compares the number of all events, so a further hit may not post anything, not just no
    // second `Lose`.
    const int posted = static_cast<int>(s.posted.size());
    hero.Hit(10.0f);
    EXPECT_EQ(static_cast<int>(s.posted.size()), posted) << "a dead hero takes no hits";
    EXPECT_EQ(s.Count(EventID::Lose), 1);
  }
}

TEST_F(HeroCombatTest, AWinStopsTheHeroAndItDances) {
  h().isStopRunning = false;
  game::EventDispatcherExtension::PostEvent(*manager, EventID::Win);
  // No frame is stepped after the post: the hero stops and loses control within the event itself,
  // while the dance waits between 0.2 and 0.3 s.
  EXPECT_TRUE(h().isStopRunning);
  EXPECT_FALSE(h().isCanControl);
  StepSeconds(0.2f);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::dance), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(CountTrigger(KeyBoolTrigger::dance), 1);
  // During a blend the dance is still the next state and afterwards the current one, so whichever
  // applies is checked.
  EXPECT_EQ(model()->animatorPlayer->nextStateName().empty()
                ? model()->animatorPlayer->currentStateName()
                : model()->animatorPlayer->nextStateName(),
            "Dance");
}

}  // namespace
