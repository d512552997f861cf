/*
 * Drives the gameplay HUD by posting game events, moving the pointer and stepping time, then
 * checks its texts, bars, panels and the saved progress. Where the HUD acts after a delay, many
 * tests look once shortly before it and once shortly after, so a changed delay shows up as a
 * failure on one side. Values the HUD reads from the store are written before the event that makes
 * it read them. Some tests set the time scale to zero to show that a wait or an animation runs on
 * real time.
 */
#include <any>
#include <array>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "HudSceneFixture.h"
#include "LevelOne.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventID.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

using engine::PointerPhase;

class GamePlayHudTest : public testing::HudSceneFixture {};

TEST_F(GamePlayHudTest, StartsOnTheBeforePlayScreenAndTapStartsTheRun) {
  Open();
  UIGamePlay& ui = hud();
  EXPECT_TRUE(ui.UIBeforePlay->activeSelf());
  EXPECT_FALSE(ui.UIPlay->activeSelf());
  EXPECT_FALSE(ui.HPBar->activeSelf());
  EXPECT_FALSE(ui.ImageWait->activeSelf());
  EXPECT_FALSE(ui.BtnPause->gameObject().activeSelf());
  EXPECT_FALSE(ui.ImageHit->raycastTarget) << "the flash must never swallow taps";
  EXPECT_FLOAT_EQ(ui.ImageHit->alpha(), 0.0f);

  std::vector<EventID> posted;
  EventDispatcher::Instance()->RegisterListener(
      EventID::TabToStart, EventCallback([&](engine::Behaviour*, const std::any&) {
        posted.push_back(EventID::TabToStart);
      }));
  const glm::vec2 button = CentreOf(ui.BtnTabToStart->gameObject());
  Pointer(PointerPhase::Down, button);
  Step();
  Pointer(PointerPhase::Up, button);
  Step();
  // Exactly one post for a press and a release a frame apart.
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_TRUE(ui.UIPlay->activeSelf());
  EXPECT_FALSE(ui.UIBeforePlay->activeSelf());
}

TEST_F(GamePlayHudTest, LevelCaptionOnAFreshInstallAndInChosenLevelMode) {
  Open();
  EXPECT_EQ(hud().txtLevel->text, "LEVEL 1");

  // The level list picks level 7 and posts RePlay; the caption follows 0.25 s later.
  GameStatus::isChooseLevel = true;
  // Two separate numbers: LevelChoose picks the level that is built, LevelChooseUI the one that is
  // shown. With 2 and 7 the scene holds "Level2" under the caption "LEVEL 7".
  store.SetInt(KeySave::LevelChoose, 2);
  store.SetInt(KeySave::LevelChooseUI, 7);
  Post(EventID::RePlay);
  StepSeconds(0.35f);
  EXPECT_EQ(hud().txtLevel->text, "LEVEL 7");
  EXPECT_EQ(host().g->name(), "Level2");

  // Home always returns to the progress level and leaves chosen-level mode.
  Post(EventID::BackHome);
  StepSeconds(0.35f);
  EXPECT_FALSE(GameStatus::isChooseLevel);
  EXPECT_EQ(hud().txtLevel->text, "LEVEL 1");
  EXPECT_EQ(host().g->name(), "Level1");
}

TEST_F(GamePlayHudTest, TheCaptionGivesWayToTheRunAndComesBackOverTheBossBar) {
  Open();
  EXPECT_FLOAT_EQ(hud().txtLevel->color.a, 1.0f);
  Post(EventID::ReadyCamera);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(hud().txtLevel->color.a, 0.0f) << "nothing over the road while it is run";
  Post(EventID::OnFightBoss);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(hud().txtLevel->color.a, 1.0f);
  // Both events fall in the same frame, so the fade-out that ReadyCamera starts must not outlast
  // the restart and leave the new level without its caption.
  Post(EventID::ReadyCamera);
  Post(EventID::RePlay);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(hud().txtLevel->color.a, 1.0f) << "a new level shows its caption again";
}

// The level's own name shows under "LEVEL N" as the run starts, and goes with the caption.
TEST_F(GamePlayHudTest, TheLevelsOwnNameShowsUnderTheCaptionAtTheStart) {
  standInLevels = false;
  Open();
  engine::Text& name = *hud().txtLevelName;
  EXPECT_FALSE(name.gameObject().activeSelf()) << "the level bar has that place before play";
  Tap(hud().BtnTabToStart->gameObject());
  Step();
  // Two empty strings would compare equal and prove nothing.
  ASSERT_FALSE(testing::LevelOne().name.empty());
  EXPECT_EQ(name.text, testing::LevelOne().name);
  EXPECT_TRUE(name.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(name.color.a, 1.0f);
  Post(EventID::ReadyCamera);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(name.color.a, 0.0f);
  Post(EventID::OnFightBoss);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(name.color.a, 0.0f) << "not over the boss bar";
}

// The forced number must reach both the level that is built and its caption without passing
// through the saved progress.
TEST_F(GamePlayHudTest, AForcedLevelIsTheOneInTheCaption) {
  GamePlayScene::Config config;
  config.loadLevel = 3;  // the runner's --level 3, on a fresh install
  Open(config);
  EXPECT_EQ(host().g->name(), "Level3");
  EXPECT_EQ(hud().txtLevel->text, "LEVEL 3");
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI), 1) << "the saved progress is not touched";
}

TEST_F(GamePlayHudTest, AfterAnyRestartsOneWinOpensOneWinPanelAndOneLoseOneLosePanel) {
  Open();
  const EventID restarts[] = {EventID::BackHome, EventID::RePlay, EventID::RePlay,
                              EventID::BackHome, EventID::RePlay};
  // Were a listener left behind by each restart, the single Win below would open several panels.
  for (EventID restart : restarts) {
    Post(restart);
    StepSeconds(1.0f);
    ASSERT_TRUE(host().playerParrent) << "a fresh level and hero after each restart";
  }
  EXPECT_FALSE(hud().ImageWait->activeSelf());

  Post(EventID::Win);
  // 3.4 s and then 0.2 s more fall on either side of the 3.5 s wait. The lose panel is bracketed
  // in the same way between 1.4 s and 1.6 s.
  StepSeconds(3.4f);
  EXPECT_EQ(CountUnderHud("PanelWin"), 0) << "the win panel waits 3.5 s";
  StepSeconds(0.2f);
  EXPECT_EQ(CountUnderHud("PanelWin"), 1);

  Post(EventID::Lose);
  StepSeconds(1.4f);
  EXPECT_EQ(CountUnderHud("PanelLose"), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(CountUnderHud("PanelLose"), 1);
  // Longer than either panel's wait, so a late second copy would have appeared by now.
  StepSeconds(4.0f);
  EXPECT_EQ(CountUnderHud("PanelWin"), 1);
  EXPECT_EQ(CountUnderHud("PanelLose"), 1);
}

// The listeners the hero's destruction does not take away are not registered again and again:
// a long session would call each of them once per level played.
TEST_F(GamePlayHudTest, RestartsLeaveOneHudListenerPerEvent) {
  Open();
  StepSeconds(1.0f);
  const EventID events[] = {EventID::ChangeUI, EventID::BossHpPercent, EventID::HeroHpPercent,
                            EventID::Win, EventID::Lose};
  // The counts after the first level has settled are the reference, so the test does not depend on
  // how many listeners an event has.
  std::vector<int> before;
  for (EventID id : events) before.push_back(EventDispatcher::Instance()->CallbackCount(id));
  // Three restarts of each kind in turn. One listener left per restart would raise a count by 6.
  for (int i = 0; i < 6; ++i) {
    Post(i % 2 == 0 ? EventID::BackHome : EventID::RePlay);
    StepSeconds(1.0f);
  }
  for (size_t i = 0; i < std::size(events); ++i)
    EXPECT_EQ(EventDispatcher::Instance()->CallbackCount(events[i]), before[i])
        << EventIDName(events[i]);
}

// A restart while a result panel is still on its way: the rebuilt level gets neither the old
// level's lose panel nor its win panel, and a win left that way still counts, once.
TEST_F(GamePlayHudTest, ARestartDropsTheResultPanelStillOnItsWayAndAWinStillCounts) {
  Open();
  for (EventID restart : {EventID::BackHome, EventID::RePlay}) {
    hud().TabToStart();
    Post(EventID::Lose);
    // Restarts in the middle of the lose panel's wait; the 2 s that follow reach well past the
    // time it was due.
    StepSeconds(0.5f);
    Post(restart);
    StepSeconds(2.0f);
    EXPECT_EQ(CountUnderHud("PanelLose"), 0) << static_cast<int>(restart);
  }
  // Dropping the pending panel must not switch off the ones that come later.
  Post(EventID::Lose);
  StepSeconds(1.6f);
  EXPECT_EQ(CountUnderHud("PanelLose"), 1) << "the new level's own death still opens it";

  Post(EventID::RePlay);
  StepSeconds(1.0f);
  // The win is cut short at 0.5 s of its 3.5 s, so the progress has to be saved by the restart and
  // not by the panel. Level 1 becomes 2; counting both BackHome posts would make it 3.
  Post(EventID::Win);
  StepSeconds(0.5f);
  Post(EventID::BackHome);
  Post(EventID::BackHome);  // a second way out in the same frame
  StepSeconds(4.0f);
  EXPECT_EQ(CountUnderHud("PanelWin"), 0) << "no win panel over the next level";
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevel), 2) << "the win moved the progress on once";
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI), 2);
}

TEST_F(GamePlayHudTest, RestartSequencesCoverTheSwapAndEndOnTheirScreens) {
  Open();
  hud().TabToStart();
  Post(EventID::OnFightBoss);
  // Lowers the boss bar, so that the check for a full bar after the replay shows a real reset.
  Post(EventID::BossHpPercent, 0.4f);
  Step();
  EXPECT_TRUE(hud().HPBar->activeSelf());

  int ready = 0;
  // Registered before the replay on purpose. The restart takes it away with the old level's
  // listeners, so ready stays 0 although the event is posted.
  EventDispatcher::Instance()->RegisterListener(
      EventID::PlayerReady, EventCallback([&](engine::Behaviour*, const std::any&) { ++ready; }));
  Post(EventID::RePlay);
  Step();
  EXPECT_TRUE(hud().ImageWait->activeSelf());
  StepSeconds(0.2f);
  EXPECT_TRUE(hud().UIPlay->activeSelf()) << "a replay goes straight into the run";
  EXPECT_FALSE(hud().HPBar->activeSelf());
  EXPECT_FLOAT_EQ(hud().bossHpBar->fillAmount, 1.0f);
  // Brings the time since the replay to about 0.65 s, just past the 0.6 s at which the cover goes.
  StepSeconds(0.45f);
  EXPECT_FALSE(hud().ImageWait->activeSelf()) << "hidden 0.6 s after the restart";
  EXPECT_EQ(ready, 0);
  StepSeconds(0.25f);
  EXPECT_EQ(ready, 0) << "the hero's own PlayerReady listener went with the old level";

  Post(EventID::BackHome);
  StepSeconds(0.7f);
  EXPECT_TRUE(hud().UIBeforePlay->activeSelf());
  EXPECT_FALSE(hud().UIPlay->activeSelf());
}

TEST_F(GamePlayHudTest, ReplayPostsPlayerReadyAfterItsRealTimeWaits) {
  Open();
  std::vector<double> at;
  // Registered after the restart's own listeners are back, like the new hero's.
  Post(EventID::RePlay);
  // Lets the restart clear the old listeners first; one registered earlier would be lost with
  // them.
  StepSeconds(0.12f);
  EventDispatcher::Instance()->RegisterListener(
      EventID::PlayerReady, EventCallback([&](engine::Behaviour*, const std::any&) {
        at.push_back(engine::Time::unscaledTime);
      }));
  const double restartEnded = engine::Time::unscaledTime;
  engine::Time::timeScale = 0.0f;  // real-time waits ignore a frozen game
  StepSeconds(1.0f);
  ASSERT_EQ(at.size(), 1u);
  // Measured from the end of the 0.12 s wait and not from the replay, so the event comes about
  // 0.82 s after RePlay was posted.
  EXPECT_NEAR(at[0] - restartEnded, 0.7, 0.05);
}

TEST_F(GamePlayHudTest, BossBarKeepsItsFloorAndHeroBarShowsPlainNumbers) {
  Open();
  struct Case {
    float health;
    float fill;
  };
  for (const Case& c : {Case{0.0f, 0.15f}, Case{0.5f, 0.575f}, Case{1.0f, 1.0f}}) {
    // There is no Step before the check, so the bar has to change within the post itself.
    Post(EventID::BossHpPercent, c.health);
    EXPECT_NEAR(hud().bossHpBar->fillAmount, c.fill, 1e-6f) << c.health;
  }
  struct HeroCase {
    std::array<float, 2> hp;
    const char* text;
  };
  // The event carries current and full health. 87.5 of 175 fills half the bar, and the text shows
  // the current value without trailing zeros.
  for (const HeroCase& c : {HeroCase{{120.0f, 120.0f}, "120"}, HeroCase{{87.5f, 175.0f}, "87.5"}}) {
    Post(EventID::HeroHpPercent, c.hp);
    EXPECT_FLOAT_EQ(hud().heroHpBar->fillAmount, c.hp[0] / c.hp[1]);
    EXPECT_EQ(hud().txtHeroHp->text, c.text);
  }
}

TEST_F(GamePlayHudTest, CoinPulseEndsAtScaleOneEvenWhenChangesOverlap) {
  Open();
  engine::Transform& coin = hud().ImgBgCoin->transform();
  store.SetInt(KeySave::Gold, 35);
  engine::Time::timeScale = 0.0f;  // the pulse runs in real time
  Post(EventID::UpdateCoin);
  Step(3);
  EXPECT_GT(coin.localScale().x, 1.05f);
  store.SetInt(KeySave::Gold, 40);
  // Posted while the first pulse still has the coin enlarged, and again two frames later. A pulse
  // that took the current scale for its resting size would leave the coin too big.
  Post(EventID::UpdateCoin);
  Step(2);
  Post(EventID::UpdateCoin);
  StepSeconds(0.3f);
  // The event carries no amount; the text comes from the store.
  EXPECT_EQ(hud().txtCoins->text, "40");
  EXPECT_EQ(coin.localScale(), glm::vec3(1.0f));
}

TEST_F(GamePlayHudTest, HitFlashRisesThenFades) {
  Open();
  Post(EventID::OnHeroHit);
  float peak = 0.0f;
  double peakAt = 0.0;
  const double start = engine::Time::time;
  // The frames must reach past 0.5 s, the peak at 0.35 s plus 0.15 s of fading, for the last check
  // to hold. Only a greater alpha replaces the peak, so peakAt is the first frame at full
  // strength.
  for (int i = 0; i < 40; ++i) {
    Step();
    if (hud().ImageHit->alpha() > peak) {
      peak = hud().ImageHit->alpha();
      peakAt = engine::Time::time - start;
    }
  }
  EXPECT_FLOAT_EQ(peak, 1.0f);
  EXPECT_NEAR(peakAt, 0.35, 0.04);
  EXPECT_FLOAT_EQ(hud().ImageHit->alpha(), 0.0f) << "gone 0.15 s after the peak";
}

// The pause button shows 4 s into the run only once the tutorial is done; the first run of
// level 1 without it loads the tutorial overlay.
class PauseAndTutorialTest : public testing::HudSceneFixture,
                             public ::testing::WithParamInterface<int> {};

// With the flag at 1 there is no overlay and the button appears between 3.9 s and 4.1 s. With 0
// there is one overlay and the button is still hidden at the second look.
TEST_P(PauseAndTutorialTest, FollowTheTutorialFlag) {
  const int doneTutorial = GetParam();
  store.SetInt(KeySave::IsDoneTutorial, doneTutorial);
  Open();
  hud().TabToStart();
  Step();
  EXPECT_EQ(CountUnderHud("UITutorial"), doneTutorial > 0 ? 0 : 1);
  StepSeconds(3.9f);
  EXPECT_FALSE(hud().BtnPause->gameObject().activeSelf());
  StepSeconds(0.2f);
  EXPECT_EQ(hud().BtnPause->gameObject().activeSelf(), doneTutorial > 0);
}

INSTANTIATE_TEST_SUITE_P(TutorialDoneOrNot, PauseAndTutorialTest, ::testing::Values(0, 1));

TEST_F(GamePlayHudTest, DragAcrossTheTouchAreaUnlocksWithoutAttacking) {
  Open();
  hud().TabToStart();
  Step();
  std::vector<EventID> posted;
  for (EventID id : {EventID::CanControl, EventID::Attack}) {
    EventDispatcher::Instance()->RegisterListener(
        id, EventCallback(
                [&posted, id](engine::Behaviour*, const std::any&) { posted.push_back(id); }));
  }
  const glm::vec2 from = At({-300.0f, -200.0f});
  Pointer(PointerPhase::Down, from);
  Step();
  // One move per frame, ending 600 pixels to the right of the press.
  for (int i = 1; i <= 6; ++i) {
    Pointer(PointerPhase::Move, from + glm::vec2(100.0f * i, 0.0f));
    Step();
  }
  Pointer(PointerPhase::Up, from + glm::vec2(600.0f, 0.0f));
  Step();
  // Comparing the whole list also shows that nothing was posted twice.
  EXPECT_EQ(posted, std::vector<EventID>{EventID::CanControl});

  posted.clear();
  Pointer(PointerPhase::Down, from);
  Step();
  Pointer(PointerPhase::Up, from);
  Step();
  // The order counts too: the release unlocks control before the tap strikes.
  EXPECT_EQ(posted, (std::vector<EventID>{EventID::CanControl, EventID::Attack}));
}

TEST_F(GamePlayHudTest, PressedButtonShrinksAndSinksAndTheReleaseRestores) {
  Open();
  engine::Transform& button = hud().BtnTabToStart->transform();
  // Taken before the press, because the button sinks by 5 from wherever its layout put it.
  const glm::vec3 rest = button.localPosition();
  const glm::vec2 at = CentreOf(button.gameObject());
  Pointer(PointerPhase::Down, at);
  Step();
  EXPECT_NEAR(button.localScale().x, 0.95f, 1e-6f);
  EXPECT_NEAR(button.localScale().y, 0.95f, 1e-6f);
  EXPECT_NEAR(button.localPosition().y, rest.y - 5.0f, 1e-4f);
  Pointer(PointerPhase::Up, at);
  Step();
  EXPECT_EQ(button.localScale(), glm::vec3(1.0f));
  EXPECT_NEAR(button.localPosition().y, rest.y, 1e-4f);
}

TEST_F(GamePlayHudTest, PanelsOpenAtOnceAndCloseThemselves) {
  Open();
  hud().ShowPause();
  Step();
  ASSERT_EQ(CountUnderHud("PanelPause"), 1);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  // The panel sits under the HUD, so its button is found by name from there, and Click needs no
  // pointer position.
  hud().transform().FindDeep("BtnContinue")->gameObject().GetBehaviour<engine::Button>()->Click();
  Step();
  EXPECT_EQ(CountUnderHud("PanelPause"), 0);
  // One frame is enough here, where no run was started; GamepadInputTest continues a started run
  // and waits for the countdown.
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  // The two panels are opened together, and neither may replace the other.
  Post(EventID::ShowRate);
  hud().ShowSetting();
  Step();
  EXPECT_EQ(CountUnderHud("PanelRate"), 1);
  EXPECT_EQ(CountUnderHud("PanelSetting"), 1);
}

}  // namespace
}  // namespace game
