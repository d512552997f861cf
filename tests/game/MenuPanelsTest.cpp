/*
 * Drives the pause, settings and rating panels in the gameplay scene with taps, drags and stepped
 * frames, and checks what they leave behind. Each test opens the scene through PanelFixture, shows
 * a panel through hud(), and steps half a second before using its widgets. Results are read from
 * places the panels share with the rest of the game: the time scale, the posted events, the
 * settings store, the fake device's opened URLs and the notice layer. Once a panel is closed, Find
 * is expected to return null for it.
 */
#include <string>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "game/shell/KeySave.h"
#include "game/ui/NotiRW.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelRate.h"
#include "game/ui/PanelSetting.h"

namespace game {
namespace {

class MenuPanelsTest : public testing::PanelFixture {};

TEST_F(MenuPanelsTest, PauseFreezesAtOnceAndEveryWayOutRestoresFullSpeed) {
  struct Case {
    const char* button;
    EventID posts;  // None: only continues
  };
  const Case cases[] = {{"BtnContinue", EventID::None},
                        {"BtnExit", EventID::None},
                        {"BtnRetry", EventID::RePlay},
                        {"BtnHome", EventID::BackHome}};
  OpenScene();
  for (const Case& c : cases) {
    // Set afresh in each round, so a way out that put back the earlier 0.4 instead of 1.0 would
    // fail.
    engine::Time::timeScale = 0.4f;  // slow motion when the pause comes
    hud().ShowPause();
    Step();
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << c.button;
    StepSeconds(0.5f);  // the card pops in on real time
    // Drops the events from opening the pause, so the count below belongs to this tap alone.
    posted.clear();
    Tap(c.button);
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << c.button;
    EXPECT_EQ(Find<PanelPause>(), nullptr) << c.button;
    if (c.posts != EventID::None) {
      EXPECT_EQ(Count(c.posts), 1) << c.button;
    }
    StepSeconds(1.0f);
  }
}

TEST_F(MenuPanelsTest, SlidersStoreAndApplyAndBothPanelsShowTheStoredValues) {
  OpenScene();
  hud().ShowSetting();
  StepSeconds(0.5f);
  PanelSetting& setting = *Find<PanelSetting>();
  EXPECT_FLOAT_EQ(setting.sliderMusic->value(), 0.6f) << "first-play default";
  EXPECT_FLOAT_EQ(setting.sliderSound->value(), 1.0f);

  // A drag to the slider's left end stores 0 at once.
  const engine::RectState track = engine::LayoutOf(setting.sliderMusic->gameObject());
  // Twenty units past the left end: the value must stop at 0 rather than go below it.
  const glm::vec2 left = track.ToWindow({track.min.x - 20.0f, 0.0f});
  Pointer(engine::PointerPhase::Down, track.ToWindow({0.0f, 0.0f}));
  Step();
  Pointer(engine::PointerPhase::Move, left);
  Step();
  Pointer(engine::PointerPhase::Up, left);
  Step();
  // The -1 fallback tells a stored 0 from a key that was not written.
  EXPECT_EQ(store.GetFloat(KeySave::MusicVolume, -1.0f), 0.0f);
  setting.sliderSound->SetValue(0.25f);
  EXPECT_FLOAT_EQ(store.GetFloat(KeySave::SoundVolume, -1.0f), 0.25f);

  Tap("BtnExit");
  EXPECT_EQ(Find<PanelSetting>(), nullptr);
  hud().ShowPause();
  StepSeconds(0.5f);
  PanelPause& pause = *Find<PanelPause>();
  EXPECT_FLOAT_EQ(pause.sliderMusic->value(), 0.0f);
  EXPECT_FLOAT_EQ(pause.sliderSound->value(), 0.25f);
  pause.Continue();
}

TEST_F(MenuPanelsTest, RateUsShowsTheRatingAloneThanksAndOnlyFourOrFiveStarsOpenTheStore) {
  struct Case {
    int stars;  // 0: confirm with none chosen
    bool opensStore;
  };
  const Case cases[] = {{0, false}, {3, false}, {4, true}, {5, true}};
  OpenScene();
  hud().ShowSetting();
  StepSeconds(0.5f);
  for (const Case& c : cases) {
    PanelSetting* setting = Find<PanelSetting>();
    ASSERT_NE(setting, nullptr);
    Tap(setting->btnRate->gameObject());
    StepSeconds(0.5f);
    PanelRate* rate = Find<PanelRate>();
    ASSERT_NE(rate, nullptr) << "ShowRate opens the rating panel";
    // One card at a time: the settings wait hidden under the rating.
    EXPECT_EQ(CountUnderHud("PanelSetting"), 1);
    EXPECT_FALSE(setting->gameObject().activeSelf()) << "two ribbons and two close buttons";
    if (c.stars > 0) Tap("BtnStar" + std::to_string(c.stars));
    // With no star tapped StarNum stays 0, so confirming closes the panel without thanks or a
    // store page; 3 gives thanks alone, 4 and 5 give both.
    EXPECT_EQ(rate->StarNum, c.stars);
    device.openedUrls.clear();
    rate->btnRate->Click();
    Step(2);
    EXPECT_EQ(device.openedUrls.size(), c.opensStore ? 1u : 0u) << c.stars << " stars";
    EXPECT_EQ(Find<PanelRate>(), nullptr);
    EXPECT_TRUE(setting->gameObject().activeSelf()) << "the settings come back";
    NotiRW& notice = *NotiRW::instance;
    EXPECT_EQ(notice.txtContent->gameObject().activeSelf(), c.stars > 0)
        << "a rating given is thanked";
    if (c.stars > 0) {
      EXPECT_EQ(notice.txtContent->text, PanelRate::kThanksText);
    }
    // Longer than a notice stays up, so thanks left over from one round cannot satisfy the check
    // in the next.
    StepSeconds(2.5f);
  }
  EXPECT_TRUE(engine::Device::IsSafeStoreUrl(PanelRate::kStorePage));
}

TEST_F(MenuPanelsTest, ChoosingFiveStarsThenTwoLightsTheFirstTwo) {
  OpenScene();
  hud().ShowRate();
  StepSeconds(0.5f);
  PanelRate& rate = *Find<PanelRate>();
  for (const auto& star : rate.ImgbtnStar) EXPECT_EQ(star->sprite, rate.spriteStarOff);
  Tap("BtnStar5");
  // A lower choice has to switch stars off again: after 5 then 2, indices 0 and 1 stay lit and 2
  // to 4 go dark.
  Tap("BtnStar2");
  EXPECT_EQ(rate.StarNum, 2);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rate.ImgbtnStar[static_cast<size_t>(i)]->sprite,
              i < 2 ? rate.spriteStarOn : rate.spriteStarOff)
        << "star " << i;
  }
  Tap("BtnClose");
  EXPECT_EQ(Find<PanelRate>(), nullptr);
  EXPECT_TRUE(device.openedUrls.empty());
}

}  // namespace
}  // namespace game
