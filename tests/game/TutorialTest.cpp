#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/Time.h"
#include "game/bosses/ColliderBossArea.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/shell/GoldManager.h"

namespace game {
namespace {

using testing::GameScene;

enum class Gesture { Left, Right, Up, Down, Tap };
constexpr Gesture kGestures[] = {Gesture::Left, Gesture::Right, Gesture::Up, Gesture::Down,
                                 Gesture::Tap};
constexpr float kFrozen = 1e-5f;

const char* Name(Gesture g) {
  switch (g) {
    case Gesture::Left:
      return "left swipe";
    case Gesture::Right:
      return "right swipe";
    case Gesture::Up:
      return "up swipe";
    case Gesture::Down:
      return "down swipe";
    case Gesture::Tap:
      return "tap";
  }
  return "?";
}

// One prompt: its flag on the hero, its event, and the gesture that answers it.
struct Prompt {
  const char* name;
  bool PlayerParrent::*flag;
  EventID event;
  Gesture answer;
};

constexpr Prompt kLeft{"left", &PlayerParrent::isTutLeft, EventID::TutTouchLeft, Gesture::Left};
constexpr Prompt kRight{"right", &PlayerParrent::isTutRight, EventID::TutTouchRight,
                        Gesture::Right};
constexpr Prompt kTap{"tap", &PlayerParrent::isTutTab, EventID::TutTabToAttack, Gesture::Tap};
constexpr Prompt kJump{"jump", &PlayerParrent::isTutJump, EventID::TutJump, Gesture::Up};
constexpr Prompt kSlide{"slide", &PlayerParrent::isTutSlide, EventID::TutSlide, Gesture::Down};
constexpr Prompt kJumpBack{"jump back", &PlayerParrent::isTutJumpBack, EventID::TutJumpBack,
                           Gesture::Down};

class TutorialTest : public ::testing::Test, public GameScene {
 protected:
  void SetUp() override {
    Open(1, /*tutorialDone=*/false);
    store.SetObserver([this](const std::string& key, const nlohmann::json& value) {
      if (key == KeySave::IsDoneTutorial) doneWrites.push_back({value, hero()->tabBossStep});
    });
    StartRunning();
  }
  void TearDown() override { store.SetObserver(nullptr); }

  void Do(Gesture g) {
    switch (g) {
      case Gesture::Left:
        return Swipe(-30.0f, 0.0f);
      case Gesture::Right:
        return Swipe(30.0f, 0.0f);
      case Gesture::Up:
        return Swipe(0.0f, 30.0f);
      case Gesture::Down:
        return Swipe(0.0f, -30.0f);
      case Gesture::Tap:
        // What the touch area posts for a tap: the strike, then the lift.
        EventDispatcherExtension::PostEvent(*manager, EventID::Attack);
        Lift();
        Step();
        return;
    }
  }

  bool AnyPromptOpen() const {
    const PlayerParrent& h = *hero();
    return h.isTutLeft || h.isTutRight || h.isTutTab || h.isTutJump || h.isTutSlide ||
           h.isTutJumpBack;
  }

  // Every gesture but the prompted one is refused: the prompt stays open, the game frozen,
  // the hero where it was and without control. Then the prompted one answers it.
  void RefuseOthersThenAnswer(const Prompt& p) {
    PlayerParrent& h = *hero();
    ASSERT_TRUE(h.*p.flag) << p.name;
    const int events = Count(p.event);
    for (const Gesture g : kGestures) {
      if (g == p.answer) continue;
      const glm::vec3 at = h.transform().position();
      const int lane = h.currentLocal;
      Do(g);
      Step(3);
      EXPECT_TRUE(h.*p.flag) << Name(g) << " at the " << p.name << " prompt";
      EXPECT_FLOAT_EQ(engine::Time::timeScale, kFrozen) << Name(g) << " at " << p.name;
      EXPECT_FALSE(h.isCanControl) << Name(g) << " at the " << p.name << " prompt";
      EXPECT_EQ(h.currentLocal, lane) << Name(g) << " at the " << p.name << " prompt";
      EXPECT_NEAR(glm::distance(h.transform().position(), at), 0.0f, 0.01f)
          << Name(g) << " at the " << p.name << " prompt";
      EXPECT_EQ(Count(p.event), events) << Name(g) << " at the " << p.name << " prompt";
    }
    Do(p.answer);
    EXPECT_FALSE(h.*p.flag) << p.name << " answered";
    EXPECT_EQ(Count(p.event), events + 1) << p.name << " hint hidden";
  }

  // Steps game time until `p` opens; no other prompt may open first.
  void RunUntil(const Prompt& p, float limitSeconds = 40.0f) {
    PlayerParrent& h = *hero();
    for (int i = 0; i < static_cast<int>(limitSeconds * 60.0f) && !(h.*p.flag); ++i) {
      ASSERT_FALSE(AnyPromptOpen()) << "another prompt before the " << p.name << " prompt";
      ASSERT_FALSE(h.isDie) << "the hero died before the " << p.name << " prompt";
      Step();
    }
    ASSERT_TRUE(h.*p.flag) << "the " << p.name << " prompt never opened";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, kFrozen);
    EXPECT_EQ(Count(p.event), 1) << p.name;
  }

  // Puts the hero at the arena's door in `lane` with the control the last jump point leaves,
  // and keeps the boss from starting its own prompts: the tests call them as the boss would.
  void EnterArena(int lane) {
    PlayerParrent& h = *hero();
    if (ColliderBossArea* start = world.FindObjectOfType<ColliderBossArea>())
      engine::Destroy(start);
    h.transform().SetPosition({lane * 1.5f, content::HeroStandHeight(), 366.0f});
    h.currentLocal = lane;
    h.isCanControl = true;
    StepSeconds(4.0f);
  }

  struct DoneWrite {
    nlohmann::json value;
    int tabBossStep;
  };
  std::vector<DoneWrite> doneWrites;
};

TEST_F(TutorialTest, TheRoadPromptsComeInOrderAndTakeOnlyTheirGesture) {
  PlayerParrent& h = *hero();
  EXPECT_FALSE(h.isCanControl) << "the first play starts without control";
  for (const Prompt* p : {&kLeft, &kRight, &kJump, &kSlide, &kTap}) {
    RunUntil(*p);
    if (p == &kTap) {
      // The level has an enemy in front to strike when it asks for a tap.
      EXPECT_FALSE(h.listEnemies.empty()) << "TAP TO ATTACK with no enemy in reach";
    }
    const int gold = GoldManager::GetGold();
    RefuseOthersThenAnswer(*p);
    StepSeconds(0.5f);
    EXPECT_FALSE(h.isCanControl) << "control goes again after the " << p->name << " answer";
    if (p == &kTap) {
      EXPECT_GT(GoldManager::GetGold(), gold) << "the tap killed the enemy";
    }
  }
  // On to the first jump point with the prompted moves alone, which hands control back.
  for (int i = 0; i < 60 * 20 && !h.isJumpPlatform; ++i) {
    ASSERT_FALSE(h.isDie);
    Step();
  }
  ASSERT_TRUE(h.isJumpPlatform) << "the hero never reached the jump point";
  StepSeconds(3.0f);
  EXPECT_FALSE(h.isDie);
  EXPECT_TRUE(h.isCanControl) << "landing gives control back";
  EXPECT_TRUE(doneWrites.empty()) << "the road never completes the tutorial";
}

// The boss fight's script as the bosses call it, for a hero entering the arena in each lane with
// the control it has after the last jump point.
class TutorialBossTest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialBossTest, TheScriptStoresTheTutorialOnceAtTheLastJumpBack) {
  PlayerParrent& h = *hero();
  EnterArena(GetParam());
  ASSERT_TRUE(h.isFightWithBoss);
  EXPECT_NEAR(h.transform().position().x, 0.0f, 1e-3f) << "centred";
  EXPECT_FALSE(h.isCanControl) << "no control 3 s into the fight on the first play";

  // Attack 1: as the boss calls it, a roll left, then 1.2 s later a tap that dashes and strikes.
  h.RunTutorialLeft();
  RefuseOthersThenAnswer(kLeft);
  EXPECT_EQ(Count(EventID::TurnLeftBoss), 1);
  StepSeconds(1.3f);
  EXPECT_EQ(h.tabBossStep, 1);
  RefuseOthersThenAnswer(kTap);
  StepSeconds(0.5f);
  EXPECT_EQ(Count(EventID::AttackBoss), 1) << "the 0.1 s dash ends in its strike";
  EXPECT_FALSE(h.isCanControl);

  // Attack 2: a roll right, a tap, and 0.7 s after the strike a jump back.
  h.RunTutorialRight();
  RefuseOthersThenAnswer(kRight);
  StepSeconds(1.3f);
  EXPECT_EQ(h.tabBossStep, 2);
  RefuseOthersThenAnswer(kTap);
  EXPECT_EQ(Count(EventID::AttackBoss), 2);
  StepSeconds(0.8f);
  EXPECT_EQ(h.tabBossStep, 3);
  RefuseOthersThenAnswer(kJumpBack);
  StepSeconds(0.5f);
  EXPECT_FALSE(h.isCanControl);
  EXPECT_TRUE(doneWrites.empty()) << "not done before the last jump back";
  EXPECT_EQ(store.GetInt(KeySave::IsDoneTutorial), 0);
  EXPECT_EQ(saved.Reopened()->GetInt(KeySave::IsDoneTutorial), 0)
      << "a player who quits now sees the whole tutorial again";

  // Attack 3, the full circle: the last jump back completes the tutorial.
  h.RunTutorialJumpBack();
  EXPECT_EQ(h.tabBossStep, 4);
  RefuseOthersThenAnswer(kJumpBack);
  ASSERT_EQ(doneWrites.size(), 1u);
  EXPECT_EQ(doneWrites[0].value, 1);
  EXPECT_EQ(doneWrites[0].tabBossStep, 4);
  EXPECT_TRUE(h.isDoneTutorial);
  EXPECT_EQ(saved.Reopened()->GetInt(KeySave::IsDoneTutorial), 1)
      << "in the file at once: a player who quits now never sees it again";
  EXPECT_TRUE(h.isCanControl) << "control stays on for the rest of the fight";

  // Later prompts do nothing, and nothing stores the tutorial again.
  h.RunTutorialLeft();
  h.RunTutorialJumpBack();
  EXPECT_FALSE(AnyPromptOpen());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  StepSeconds(2.0f);
  EXPECT_EQ(doneWrites.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EntryLanes, TutorialBossTest, ::testing::Values(0, 1, -1));

// A player who taps twice at the second tap prompt gets one jump-back prompt, not two: the
// second would count as the last and end the tutorial a round early.
TEST_F(TutorialTest, AQuickSecondTapAsksForOneJumpBack) {
  PlayerParrent& h = *hero();
  EnterArena(0);
  ASSERT_TRUE(h.isFightWithBoss);
  for (const Prompt* roll : {&kLeft, &kRight}) {
    if (roll == &kLeft)
      h.RunTutorialLeft();
    else
      h.RunTutorialRight();
    RefuseOthersThenAnswer(*roll);
    StepSeconds(1.3f);
    RefuseOthersThenAnswer(kTap);
    for (int i = 0; i < 12; ++i) Do(Gesture::Tap);  // 0.2 s of taps while control lasts
    if (roll == &kLeft) StepSeconds(0.5f);
  }
  for (int i = 0; i < 60 && !h.isTutJumpBack; ++i) Step();
  ASSERT_TRUE(h.isTutJumpBack) << "the jump-back prompt comes 0.7 s after the strike";
  EXPECT_EQ(h.tabBossStep, 3);
  RefuseOthersThenAnswer(kJumpBack);
  StepSeconds(2.0f);
  EXPECT_EQ(h.tabBossStep, 3) << "a second jump-back prompt was scheduled";
  EXPECT_FALSE(AnyPromptOpen());
  EXPECT_TRUE(doneWrites.empty()) << "the tutorial ended a round early";
  EXPECT_FALSE(h.isDoneTutorial);
}

TEST_F(TutorialTest, ARollPromptCanBeAnsweredByAHeroThatCameInOffCentre) {
  PlayerParrent& h = *hero();
  // A finger still down as the hero enters the arena refuses its move to the centre.
  h.transform().SetPosition({-1.5f, content::HeroStandHeight(), 366.0f});
  h.currentLocal = -1;
  h.isTurned = true;
  StepSeconds(4.0f);
  ASSERT_TRUE(h.isFightWithBoss);
  ASSERT_EQ(h.currentLocal, -1) << "the set-up must leave the hero off-centre";
  Lift();
  Step();
  h.RunTutorialLeft();
  Do(Gesture::Left);
  EXPECT_FALSE(h.isTutLeft) << "the left roll answered";
  EXPECT_EQ(Count(EventID::TurnLeftBoss), 1);
}

}  // namespace
}  // namespace game
