/*
 * Presses buttons repeatedly and checks that each press series takes effect a single time. A table
 * of cases gives, for each button, a set-up that brings it on screen, a lookup that finds it and a
 * counter of its effect. One test body runs them in that order and compares the counter before and
 * after the presses. It runs once for presses within a single frame and once for a quick series of
 * taps.
 */
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeySave.h"
#include "game/ui/CellLevelView.h"
#include "game/ui/PanelRate.h"
#include "game/ui/ScrollerLevelController.h"
#include "game/ui/UIGamePlay.h"

namespace game {
namespace {

// The callbacks in the case table are not members and reach the fixture only through a reference,
// so what they use is made public here.
class ActsOnceTest : public testing::PanelFixture {
 public:
  using PanelFixture::ads;
  using PanelFixture::CountUnderHud;
  using PanelFixture::device;
  using PanelFixture::Find;
  using PanelFixture::hud;
  using PanelFixture::OpenPanel;
  using PanelFixture::Step;
  using PanelFixture::StepSeconds;
  using PanelFixture::store;
  engine::Button* ButtonCalled(const char* name) { return ButtonNamed(name); }
  int Posted(EventID id) const { return Count(id); }
  // Brings data index 0 into view and runs a frame before asking for its cell. A missing list,
  // cell or view gives null, which the test reports as a failure before anything is pressed.
  engine::Button* FirstLevelCell() {
    ScrollerLevelController* list = world.FindObjectOfType<ScrollerLevelController>();
    if (list == nullptr) return nullptr;
    list->scroller->JumpToDataIndex(0);
    Step();
    engine::SceneObject* cell = list->scroller->GetActiveCell(0);
    CellLevelView* view = cell != nullptr ? cell->GetBehaviour<CellLevelView>() : nullptr;
    return view != nullptr ? view->thisButton.get() : nullptr;
  }
};

// The callbacks take the fixture as an argument because the table is built before any fixture
// exists. `acted` returns a running total, so only the difference between two readings matters.
struct Case {
  const char* name;
  std::function<void(ActsOnceTest&)> setUp;
  std::function<engine::Button*(ActsOnceTest&)> button;
  std::function<int(ActsOnceTest&)> acted;  // how many times it acted
};

void InRun(ActsOnceTest& t) {
  t.hud().TabToStart();
  t.StepSeconds(5.0f);
  t.hud().ShowPause();
  t.StepSeconds(0.5f);
}
// Keeps the pointer and not a copy of the text, so the name must outlive the table, as a string
// literal does. The search runs when the lookup is called, after the set-up has put the button
// there.
std::function<engine::Button*(ActsOnceTest&)> Named(const char* name) {
  return [name](ActsOnceTest& t) { return t.ButtonCalled(name); };
}
std::function<int(ActsOnceTest&)> Posts(EventID id) {
  return [id](ActsOnceTest& t) { return t.Posted(id); };
}

const Case kCases[] = {
    {"PauseRetry", InRun, Named("BtnRetry"), Posts(EventID::PlayerReady)},
    {"PauseHome", InRun, Named("BtnHome"), Posts(EventID::BackHome)},
    {"LevelList",
     [](ActsOnceTest& t) {
       // The level is stored before the screen is switched off and on, so the screen already finds
       // the new value when it is enabled again.
       t.store.SetInt(KeySave::CurrentLevelUI, 3);
       t.hud().UIBeforePlay->SetActive(false);
       t.hud().UIBeforePlay->SetActive(true);
       t.StepSeconds(1.5f);  // the screen slides in
     },
     [](ActsOnceTest& t) { return t.FirstLevelCell(); }, Posts(EventID::PlayerReady)},
    {"UpgradeCard",
     [](ActsOnceTest& t) {
       // The gold goes into the store before GetGold is called, so that call can see it. The
       // counter of this case is the saved level minus one: with no level saved it reads 0, and
       // after one upgrade 1.
       t.store.SetInt(KeySave::Gold, 100000);
       GoldManager::GetGold();
     },
     Named("BtnUpgradeAtk"),
     [](ActsOnceTest& t) { return t.store.GetInt(KeySave::LevelUpgradeAtk, 1) - 1; }},
    {"WinNoThanks",
     [](ActsOnceTest& t) {
       t.OpenPanel(UIGamePlay::kPanelWin);
       t.StepSeconds(2.0f);
     },
     Named("BtnNoThank"), Posts(EventID::BackHome)},
    {"WinVideo", [](ActsOnceTest& t) { t.OpenPanel(UIGamePlay::kPanelWin); }, Named("BtnGetX2"),
     [](ActsOnceTest& t) { return t.ads->shows; }},
    {"LoseRetry", [](ActsOnceTest& t) { t.OpenPanel(UIGamePlay::kPanelLose); }, Named("BtnReTry"),
     Posts(EventID::PlayerReady)},
    {"LoseHome", [](ActsOnceTest& t) { t.OpenPanel(UIGamePlay::kPanelLose); }, Named("BtnBack"),
     Posts(EventID::BackHome)},
    {"TapToStart", [](ActsOnceTest&) {},
     [](ActsOnceTest& t) { return t.hud().BtnTabToStart.get(); }, Posts(EventID::TabToStart)},
    {"SettingsRateUs",
     [](ActsOnceTest& t) {
       t.hud().ShowSetting();
       t.StepSeconds(0.5f);
     },
     Named("BtnRate"), [](ActsOnceTest& t) { return t.CountUnderHud("PanelRate"); }},
    {"RateFiveStars",
     [](ActsOnceTest& t) {
       // The panel must be open before SetStar, since the result of Find is used without a null
       // check. The settings case looks for a button of the same name, but there the press is
       // counted in panels and here in opened URLs.
       t.OpenPanel(UIGamePlay::kPanelRate);
       t.Find<PanelRate>()->SetStar(4);
     },
     Named("BtnRate"),
     [](ActsOnceTest& t) { return static_cast<int>(t.device.openedUrls.size()); }},
};

// The parameter is an index into kCases and a flag that is true for three presses in one frame.
class ActsOnce : public ActsOnceTest,
                 public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

// Every button that must act once, pressed three times in one frame and three times in quick
// succession (a tap every other frame): each acts once.
TEST_P(ActsOnce, ForAnyNumberOfTaps) {
  const Case& c = kCases[std::get<0>(GetParam())];
  const bool oneFrame = std::get<1>(GetParam());
  OpenScene();
  c.setUp(*this);
  // The set-up may post events of its own, so the record is emptied after it. Counters that are
  // not cleared here, such as the upgrade level, are covered by subtracting `before`.
  posted.clear();
  ads->shows = 0;
  const int before = c.acted(*this);
  engine::Button* button = c.button(*this);
  ASSERT_NE(button, nullptr);
  if (oneFrame) {
    // No frame runs between these clicks, so a guard that only takes hold on the next frame would
    // let the second and third through.
    for (int i = 0; i < 3; ++i) button->Click();
    Step();
  } else {
    // The first tap may close the panel and destroy the button, so the object is held by a Ref and
    // checked again before each tap. A button that is gone or inactive ends the series early,
    // which is a valid way of acting once.
    const engine::Ref<engine::SceneObject> object(&button->gameObject());
    for (int i = 0; i < 3 && object && object->activeInHierarchy(); ++i) Tap(*object);
  }
  // Gives delayed effects time to happen, so that a late second action is counted too.
  StepSeconds(2.0f);
  EXPECT_EQ(c.acted(*this) - before, 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ActsOnce,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kCases)),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
                           // Test names must be unique and made of plain identifier characters, so
                           // the case names must be as well. The first case gives
                           // "PauseRetryInOneFrame" and "PauseRetryInQuickSuccession".
                           return std::string(kCases[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "InOneFrame" : "InQuickSuccession");
                         });

}  // namespace
}  // namespace game
