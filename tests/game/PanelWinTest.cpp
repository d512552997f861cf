/*
 * Plays the end of a level, from the win event to the move back home, and checks the gold, level
 * numbers and events that result. Win() puts the same amount in the stored balance and in the
 * host's level count, posts the win and waits for the panel; the tests then press its buttons
 * while the fake advert service decides how a video ends. The doubled reward comes on top of the
 * gold picked up, and leaving must happen once, whether by the button or by the continuation that
 * follows a reward. The lose panel and the coin burst are tested here too.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/core/Time.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeySave.h"
#include "game/ui/CoinEffect.h"
#include "game/ui/NotiRW.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelWin.h"

namespace game {
namespace {

class PanelWinTest : public testing::PanelFixture {
 protected:
  // A level won with `gold` picked up on the way (already in the balance), its panel open.
  PanelWin& Win(int gold) {
    OpenScene();
    store.SetInt(KeySave::Gold, gold);
    // Called after the store is written, so the cached balance starts from the same amount.
    GoldManager::GetGold();
    host().GoldHasGot = gold;
    Post(EventID::Win);
    StepSeconds(3.6f);
    PanelWin* win = Find<PanelWin>();
    EXPECT_NE(win, nullptr) << "the win panel opens 3.5 s after the win";
    return *win;
  }
  int StoredGold() { return store.GetInt(KeySave::Gold, 0); }
};

TEST_F(PanelWinTest, AVideoWatchedToTheEndAddsTwiceTheLevelsGold) {
  PanelWin& win = Win(40);
  EXPECT_EQ(win.txtCoinNum->text, "+40");
  EXPECT_EQ(win.txtX2Num->text, "+80");
  EXPECT_FALSE(win.CoinEffect->gameObject().activeSelf());

  Tap("BtnGetX2");
  ASSERT_EQ(ads->shows, 1);
  ads->WatchToTheEnd();
  EXPECT_EQ(StoredGold(), 120) << "40 picked up, 80 for the video";
  EXPECT_EQ(GoldManager::Gold(), 120) << "the cached balance follows the store";
  EXPECT_EQ(Count(EventID::UpdateCoin), 1);
  Step();
  EXPECT_EQ(hud().txtCoins->text, "120");
  EXPECT_FALSE(win.BtnGetX2->interactable);
  EXPECT_TRUE(win.CoinEffect->gameObject().activeSelf());
  EXPECT_EQ(win.txtNoThank->text, PanelWin::kContinueLabel) << "nothing left to turn down";

  // A stray second reward and a press on the spent button change nothing.
  ads->WatchToTheEnd();
  Tap("BtnGetX2");
  EXPECT_EQ(ads->shows, 1);
  EXPECT_EQ(StoredGold(), 120);

  // It moves on by itself, once; gold picked up next adds to the new total.
  StepSeconds(1.6f);
  EXPECT_EQ(Find<PanelWin>(), nullptr);
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI, 0), 2);
  // AddGold works from the cached balance: had that stayed at 40, this would store 45 instead of
  // 125.
  GoldManager::AddGold(5);
  EXPECT_EQ(StoredGold(), 125);
}

TEST_F(PanelWinTest, NoVideoAFailedOneOrOneClosedEarlyPaysNothingAndTheOfferStays) {
  struct Case {
    const char* what;
    std::function<void(testing::FakeAdvertService&)> outcome;
  };
  const Case cases[] = {
      {"no video", [](testing::FakeAdvertService&) {}},
      {"failed to show", [](testing::FakeAdvertService& s) { s.Fail(); }},
      {"closed before the reward", [](testing::FakeAdvertService& s) { s.Close(); }},
  };
  PanelWin& win = Win(40);
  for (const Case& c : cases) {
    // Just the first row takes the video away; the other two start one and end it without a
    // reward. One panel serves all the rows, so the offer has to survive each of them.
    ads->available = std::string(c.what) != "no video";
    Tap("BtnGetX2");
    c.outcome(*ads);
    Step();
    EXPECT_EQ(StoredGold(), 40) << c.what;
    EXPECT_EQ(GoldManager::Gold(), 40) << c.what;
    EXPECT_TRUE(win.BtnGetX2->interactable) << c.what;
    EXPECT_FALSE(win.rewardPaid()) << c.what;
    EXPECT_EQ(win.txtNoThank->text, "NO, THANKS") << c.what;
    // Only a video closed early says that it paid nothing; with no video nothing shows.
    const bool told = NotiRW::instance->txtContent->gameObject().activeSelf() &&
                      NotiRW::instance->txtContent->text == PanelWin::kNoRewardText;
    EXPECT_EQ(told, std::string(c.what) == "closed before the reward") << c.what;
    // Lets a notice from this row run out before the next row reads the label.
    StepSeconds(2.5f);
  }
  ads->available = true;
  Tap("BtnGetX2");
  ads->WatchToTheEnd();
  EXPECT_EQ(StoredGold(), 120) << "the offer still works after those";
}

TEST_F(PanelWinTest, NoThanksWaitsTwoRealSecondsWhateverTheTimeScale) {
  PanelWin& win = Win(40);
  // Frozen before the second panel opens, so that panel's whole wait runs at time scale 0.
  engine::Time::timeScale = 0.0f;
  engine::SceneObject& again = OpenPanel(UIGamePlay::kPanelWin);
  // Two win panels are open now, and a lookup by name or type could return the first, so the new
  // one is reached through its own object.
  PanelWin& frozen = *again.GetBehaviour<PanelWin>();
  StepSeconds(1.4f);  // 1.9 s since it opened
  EXPECT_FALSE(frozen.BtnNoThank->gameObject().activeSelf());
  StepSeconds(0.2f);
  EXPECT_TRUE(frozen.BtnNoThank->gameObject().activeSelf());
  EXPECT_TRUE(win.BtnNoThank->gameObject().activeSelf());
}

TEST_F(PanelWinTest, NoThanksDuringTheContinuationMovesOnExactlyOnce) {
  PanelWin& win = Win(40);
  // The no-thanks button appears two seconds after the panel opens, so it is already there when
  // the video is watched.
  StepSeconds(2.0f);
  Tap("BtnGetX2");
  ads->WatchToTheEnd();
  StepSeconds(1.0f);
  // The press and the continuation meeting in one frame: the click goes in before the frame
  // that handles the finger's lift (after it the panel may be gone).
  const glm::vec2 at = CentreOf(ButtonNamed("BtnNoThank")->gameObject());
  Pointer(engine::PointerPhase::Down, at);
  Step();
  Pointer(engine::PointerPhase::Up, at);
  win.ClickNoThank();
  // Long enough for the continuation as well, which moves on within 1.6 s of the reward; a second
  // move would show as two BackHome events or as level 3.
  StepSeconds(2.0f);
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI, 0), 2);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevel, 0), 2);
  EXPECT_EQ(StoredGold(), 120);
}

TEST_F(PanelWinTest, WinningAChosenLevelLeavesChosenModeWithoutAdvancing) {
  Win(40);
  // With this flag set the level numbers stay at 1, where an ordinary win moves them to 2.
  GameStatus::isChooseLevel = true;
  StepSeconds(2.0f);
  Tap("BtnNoThank");
  EXPECT_FALSE(GameStatus::isChooseLevel);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevel, 0), 1);
  EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI, 0), 1);
  EXPECT_EQ(Count(EventID::BackHome), 1);
}

TEST_F(PanelWinTest, CoinsBurstFlyToTheCounterHideAndAreBackAtTheirSpotsTwoSecondsOn) {
  OpenScene();
  CoinEffect& coins = *OpenPanel(UIGamePlay::kPanelWin).GetBehaviour<PanelWin>()->CoinEffect;
  coins.gameObject().SetActive(true);
  coins.PlayCoin();
  Step();
  // One local starting position is kept per coin; 0.4 + 1.1 + 0.6 s later the coins must be back
  // at them.
  ASSERT_EQ(coins.vector3s.size(), coins.Coins.size());
  StepSeconds(0.4f);
  for (const auto& coin : coins.Coins) EXPECT_TRUE(coin->activeSelf()) << "bursting";
  StepSeconds(1.1f);
  const glm::vec2 counter = CentreOf(*hud().ImgBgCoin);
  for (const auto& coin : coins.Coins) {
    EXPECT_FALSE(coin->activeSelf()) << "hidden after the flight";
    EXPECT_LT(glm::distance(CentreOf(*coin), counter), 2.0f) << "landed on the coin counter";
  }
  StepSeconds(0.6f);
  for (size_t i = 0; i < coins.Coins.size(); ++i) {
    EXPECT_EQ(coins.Coins[i]->transform().localPosition(), coins.vector3s[i]);
  }
}

TEST_F(PanelWinTest, LosePanelRetriesOrGoesHomeOnceWithoutTouchingProgress) {
  struct Case {
    const char* button;
    EventID posts;
  };
  OpenScene();
  for (const Case& c : {Case{"BtnReTry", EventID::RePlay}, Case{"BtnBack", EventID::BackHome}}) {
    OpenPanel(UIGamePlay::kPanelLose);
    engine::Button* button = ButtonNamed(c.button);
    ASSERT_NE(button, nullptr);
    posted.clear();
    // Both clicks come before a frame is stepped, so the button has to outlive the first, and the
    // second must not post again.
    button->Click();
    button->Click();  // a double tap in one frame
    Step();
    EXPECT_EQ(Count(c.posts), 1) << c.button;
    EXPECT_EQ(Find<PanelLose>(), nullptr) << c.button;
    EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI, 0), 1) << c.button;
    StepSeconds(1.0f);
  }
}

}  // namespace
}  // namespace game
