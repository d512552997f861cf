/*
 * Checks what the lose panel tells the player, first through PanelLose::AdviceFor alone with a
 * table of causes, then in a running level where the hero really dies. The scene tests follow the
 * cause from the hero's death to the panel's text and the marks on its two upgrades.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "HudSceneFixture.h"
#include "game/shell/KeySave.h"
#include "game/ui/PanelLose.h"

namespace game {
namespace {

TEST(LoseAdviceTest, EachCauseHasItsLineAndTheUpgradeThatWouldHaveHelped) {
  struct Case {
    DeathCause cause;
    float bossLeft;
    const char* line;
    std::optional<UpgradeType> helps;
  };
  // The two boss rows differ only in the health the boss has left. At exactly kBossNearlyDown the
  // advice is already attack, so the limit itself belongs to the nearly beaten side.
  for (const Case& c : {Case{DeathCause::Obstacle, 1.0f, "Hit an obstacle", std::nullopt},
                        Case{DeathCause::Deadly, 1.0f, "Touched a trap", std::nullopt},
                        Case{DeathCause::Enemies, 1.0f, "Out of health", UpgradeType::Hp},
                        Case{DeathCause::Boss, 0.8f, "Beaten by the boss", UpgradeType::Hp},
                        Case{DeathCause::Boss, PanelLose::kBossNearlyDown, "Beaten by the boss",
                             UpgradeType::Atk},
                        Case{DeathCause::None, 1.0f, "Try again!", std::nullopt}}) {
    const PanelLose::Advice advice = PanelLose::AdviceFor(c.cause, c.bossLeft);
    EXPECT_EQ(advice.cause, c.line);
    EXPECT_EQ(advice.helps, c.helps) << c.line << " at boss health " << c.bossLeft;
    EXPECT_FALSE(advice.advice.empty());
  }
  EXPECT_EQ(PanelLose::AdviceFor(DeathCause::Obstacle, 1.0f).advice.find("Upgrade"),
            std::string::npos)
      << "an obstacle kills at any health: upgrading is no advice for it";
}

// Level 1 as shipped; the hero gets no gesture after the start button.
class LoseAdviceSceneTest : public testing::HudSceneFixture {
 protected:
  LoseAdviceSceneTest() {
    // Both settings are made before Open. With the tutorial marked as done, a hero who gets no
    // gesture is not held at a swipe prompt.
    standInLevels = false;
    store.SetInt(KeySave::IsDoneTutorial, 1);
  }
  PlayerParrent& Hero() { return *host().playerParrent; }
  // Stops stepping as soon as a panel exists, so maxFrames is only an upper limit.
  PanelLose& LosePanelAfter(int maxFrames) {
    for (int i = 0; i < maxFrames && world.FindObjectOfType<PanelLose>() == nullptr; ++i) Step();
    Step(2);  // the panel sets itself up as it starts
    PanelLose* lose = world.FindObjectOfType<PanelLose>();
    EXPECT_NE(lose, nullptr);
    return *lose;
  }
};

TEST_F(LoseAdviceSceneTest, RunningIntoAnObstacleNamesItAndLightsNoUpgrade) {
  Open();
  Tap(hud().BtnTabToStart->gameObject());
  PanelLose& lose = LosePanelAfter(60 * 60);
  ASSERT_TRUE(Hero().isDie);
  EXPECT_EQ(Hero().deathCause, DeathCause::Obstacle);
  EXPECT_EQ(lose.txtCause->text, "Hit an obstacle");
  EXPECT_FALSE(lose.helpsAtk->activeSelf());
  EXPECT_FALSE(lose.helpsHp->activeSelf());
}

TEST_F(LoseAdviceSceneTest, HealthRunOutOnTheRoadLightsTheHealthUpgrade) {
  Open();
  Tap(hud().BtnTabToStart->gameObject());
  StepSeconds(0.5f);
  // With 5 health left, a single hit of 10 is enough, whatever the hero's full health is.
  Hero().currentHp = 5.0f;
  Hero().Hit(10.0f);
  ASSERT_TRUE(Hero().isDie);
  PanelLose& lose = LosePanelAfter(60 * 3);
  EXPECT_EQ(lose.txtCause->text, "Out of health");
  EXPECT_TRUE(lose.helpsHp->activeSelf());
  EXPECT_FALSE(lose.helpsAtk->activeSelf());
}

}  // namespace
}  // namespace game
