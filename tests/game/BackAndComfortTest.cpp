/*
 * Drives the real HUD through key presses, taps and simulated frames to check the Back button, the
 * comfort settings and the layout inside a device's safe area. Back goes to the top panel if one
 * is open, pauses or continues during a run, and before play asks for a second press to quit. The
 * comfort tests write settings through the panel or straight into the store, then measure what
 * changes in the game. Stored keys that shape the start of a run, such as the tutorial flag, are
 * set before the scene opens.
 */
#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/shell/Comfort.h"
#include "game/shell/KeySave.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelRate.h"
#include "game/ui/PanelSetting.h"
#include "game/ui/UIGamePlay.h"

namespace game {
namespace {

class BackAndComfortTest : public testing::PanelFixture {
 protected:
  // The speed factor is static, so a test that plays at 80 percent would otherwise slow down the
  // ones after it.
  ~BackAndComfortTest() override { engine::Time::speedFactor = 1.0f; }

  // A hint that does not exist counts as not shown.
  bool HintShown() { return hud().quitHint && hud().quitHint->activeSelf(); }
};

TEST_F(BackAndComfortTest, BackClosesTheTopPanelAsItsOwnButtonWould) {
  struct Case {
    const char* path;
    const char* panel;
    EventID posts;  // None: only closes
  };
  const Case cases[] = {{UIGamePlay::kPanelPause, "PanelPause", EventID::None},
                        {UIGamePlay::kPanelSetting, "PanelSetting", EventID::None},
                        {UIGamePlay::kPanelRate, "PanelRate", EventID::None},
                        {UIGamePlay::kPanelLose, "PanelLose", EventID::BackHome}};
  OpenScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // Held as a string so that the comparisons below go by the text of the path, not by pointer.
    const std::string path = c.path;
    // The pause and rating panels go over the settings panel: only the top one closes.
    const bool under = path == UIGamePlay::kPanelPause || path == UIGamePlay::kPanelRate;
    if (under || path == UIGamePlay::kPanelSetting) hud().ShowSetting();
    Step();
    if (path == UIGamePlay::kPanelPause) hud().ShowPause();
    if (path == UIGamePlay::kPanelRate) hud().ShowRate();
    if (path == UIGamePlay::kPanelLose) hud().ShowLose();
    StepSeconds(2.0f);
    // Forgets what was posted while the panel was opening, so the count below covers only the key
    // press.
    posted.clear();
    // Back is used for the lose panel and Escape for the others, so both keys get exercised.
    Press(c.posts == EventID::BackHome ? engine::Key::Back : engine::Key::Escape);
    if (!under) {
      EXPECT_EQ(CountUnderHud(c.panel), 0);
    }
    // No run has started in this scene, so closing the pause panel gives time back at once. During
    // a run a countdown comes first, as the next test shows.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    if (c.posts != EventID::None) {
      EXPECT_EQ(Count(c.posts), 1);
    }
    EXPECT_FALSE(device.quit);
    EXPECT_FALSE(HintShown()) << "a panel took the press";
    if (under) {
      EXPECT_EQ(CountUnderHud(c.panel), 0);
      EXPECT_EQ(CountUnderHud("PanelSetting"), 1);
      Press(engine::Key::Escape);
      EXPECT_EQ(CountUnderHud("PanelSetting"), 0) << "the next press closes the one below";
    }
    StepSeconds(1.0f);
  }
}

TEST_F(BackAndComfortTest, DuringARunBackPausesAndNeverQuits) {
  // With the tutorial still to do, a pause would bring up the card instead of PanelPause.
  store.SetInt(KeySave::IsDoneTutorial, 1);
  OpenScene();
  hud().TabToStart();
  StepSeconds(5.0f);
  for (int round = 0; round < 3; ++round) {
    Press(engine::Key::Back);
    EXPECT_EQ(CountUnderHud("PanelPause"), 1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    StepSeconds(0.5f);
    Press(engine::Key::Escape);
    EXPECT_EQ(CountUnderHud("PanelPause"), 0) << "continue, as its button";
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "counting down";
    // The steps go on in real time while the scale is 0, and the extra tenth of a second carries
    // them past the end of the countdown.
    StepSeconds(UIGamePlay::kCountdownFrom * UIGamePlay::kCountdownStep + 0.1f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
  }
  EXPECT_FALSE(device.quit);
}

// The first run's overlay is no panel of the back stack: retries of that run keep one dim layer,
// and once the tutorial is done Back works again on the before-play screen and in a run.
TEST_F(BackAndComfortTest, TheTutorialOverlayNeitherPilesUpNorTakesTheBackButton) {
  store.SetInt(KeySave::IsDoneTutorial, 0);
  OpenScene();
  hud().TabToStart();
  StepSeconds(1.0f);
  ASSERT_EQ(CountUnderHud("UITutorial"), 1);
  for (int retry = 0; retry < 2; ++retry) {
    Post(EventID::RePlay);
    StepSeconds(1.5f);
    // A retry that added a second overlay without removing the first would make this 2 and dim the
    // screen twice.
    EXPECT_EQ(CountUnderHud("UITutorial"), 1) << "retry " << retry;
  }
  Press(engine::Key::Escape);
  EXPECT_EQ(CountUnderHud("PanelPauseCard"), 1) << "the first run pauses without the panel";
  Press(engine::Key::Escape);
  EXPECT_EQ(CountUnderHud("PanelPauseCard"), 0);
  // Lets the countdown finish, so the way home starts from a running game and not from a stopped
  // clock.
  StepSeconds(UIGamePlay::kCountdownFrom * UIGamePlay::kCountdownStep + 0.1f);

  store.SetInt(KeySave::IsDoneTutorial, 1);  // as the tutorial's last answer stores it
  Post(EventID::BackHome);
  StepSeconds(1.0f);
  EXPECT_EQ(CountUnderHud("UITutorial"), 0) << "it went with its run";
  Press(engine::Key::Back);
  EXPECT_TRUE(HintShown()) << "Back works on the before-play screen";
  hud().TabToStart();
  StepSeconds(5.0f);
  Press(engine::Key::Back);
  EXPECT_EQ(CountUnderHud("PanelPause"), 1);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  world.SetApplicationPaused(true);
  Step();
  // The sum allows either form of pause but not both: the run was already paused by Back when the
  // app went away.
  EXPECT_EQ(CountUnderHud("PanelPause") + CountUnderHud("PanelPauseCard"), 1) << "one pause";
  world.SetApplicationPaused(false);
}

TEST_F(BackAndComfortTest, BeforePlayQuitsOnlyOnASecondPressWithinTwoSeconds) {
  OpenScene();
  Press(engine::Key::Escape);
  EXPECT_FALSE(device.quit);
  EXPECT_TRUE(HintShown()) << "the first press says how to quit";
  // 2.5 s lies past the two-second window and 1.5 s lies inside it. The late press opens a new
  // window, so the one that follows it 1.5 s later quits.
  StepSeconds(2.5f);
  EXPECT_FALSE(HintShown());
  Press(engine::Key::Back);
  EXPECT_FALSE(device.quit) << "too late: this press counts as a first one";
  StepSeconds(1.5f);
  Press(engine::Key::Back);
  EXPECT_TRUE(device.quit);
}

TEST_F(BackAndComfortTest, SettingsSwitchesAreStoredAndShownAgain) {
  OpenScene();
  EXPECT_TRUE(Comfort::Vibration());
  EXPECT_FALSE(Comfort::ReducedMotion());
  EXPECT_EQ(Comfort::GameSpeed(), 100);
  OpenPanel(UIGamePlay::kPanelSetting);
  for (const char* button : {"BtnVibration", "BtnReducedMotion", "BtnGameSpeed"}) Tap(button);
  // The fallback of -1 tells a stored 0 from a key that was never written. One tap each takes
  // vibration from on to off, reduced motion from off to on and the speed from 100 to 80.
  EXPECT_EQ(store.GetInt(KeySave::Vibration, -1), 0);
  EXPECT_EQ(store.GetInt(KeySave::ReducedMotion, -1), 1);
  EXPECT_EQ(store.GetInt(KeySave::GameSpeed, -1), 80);
  EXPECT_FLOAT_EQ(engine::Time::speedFactor, 0.8f) << "applied at once";
  Find<PanelSetting>()->Exit();
  Step();

  // The first panel was closed and a frame has passed, so these labels have to come from the
  // stored values and not from what the taps left on screen.
  PanelSetting& again = *OpenPanel(UIGamePlay::kPanelSetting).GetBehaviour<PanelSetting>();
  auto label = [](const engine::Ref<engine::Button>& b) {
    return b->gameObject().GetBehaviourInChildren<engine::Text>(true)->text;
  };
  EXPECT_EQ(label(again.btnVibration), "VIBRATION: OFF");
  EXPECT_EQ(label(again.btnReducedMotion), "REDUCED MOTION: ON");
  EXPECT_EQ(label(again.btnGameSpeed), "GAME SPEED: 80%");

  // Compared with a count taken just before, because earlier steps may have vibrated the device
  // too.
  const int before = device.vibrations;
  Comfort::Vibrate();
  EXPECT_EQ(device.vibrations, before) << "vibration off";
  store.SetInt(KeySave::GameSpeed, 55);
  EXPECT_EQ(Comfort::GameSpeed(), 100) << "a stored value the panel never writes plays at 100";
}

TEST_F(BackAndComfortTest, ReducedMotionQuartersTheShakeAndHalvesTheHitFlash) {
  OpenScene();
  const glm::vec3 rest = cam().transform().position();
  auto shakeAmplitude = [&] {
    // The same seed before both measurements gives the same random sequence, so the two peaks
    // differ by the setting alone and can be compared as a ratio.
    engine::Random::Seed(7);
    Post(EventID::ShakeCamera, 1.0f);
    float most = 0.0f;
    for (int frame = 0; frame < 70; ++frame) {
      Step();
      most = std::max(most, glm::distance(cam().transform().position(), rest));
    }
    return most;
  };
  auto flashPeak = [&] {
    Post(EventID::OnHeroHit);
    float most = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
      Step();
      most = std::max(most, hud().ImageHit->color.a);
    }
    return most;
  };
  // Both effects are measured at full strength before the setting is switched on, in one scene, so
  // each must have died down before the next begins.
  const float shake = shakeAmplitude();
  const float flash = flashPeak();
  store.SetInt(KeySave::ReducedMotion, 1);
  // Guards the ratio below: with hardly any shake to start from, dividing by it would say nothing.
  ASSERT_GT(shake, 1.0f);
  EXPECT_NEAR(shakeAmplitude() / shake, 0.25f, 0.01f);
  EXPECT_NEAR(flash, 1.0f, 0.02f);
  EXPECT_NEAR(flashPeak(), 0.5f, 0.02f);
}

TEST_F(BackAndComfortTest, EightyPercentStretchesTheStartDelayInRealTime) {
  standInLevels = false;
  store.SetInt(KeySave::IsDoneTutorial, 1);
  store.SetInt(KeySave::GameSpeed, 80);
  std::optional<double> tap, ready;
  // Only the first post of each event is kept, so a repeat cannot move the measured times. The
  // lambda refers to local variables, so the observer must be removed before the test returns.
  EventDispatcher::SetPostObserver([&](EventID id, engine::Behaviour*, const std::any&) {
    if (id == EventID::TabToStart && !tap) tap = engine::Time::unscaledTime;
    if (id == EventID::ReadyCamera && !ready) ready = engine::Time::unscaledTime;
  });
  OpenScene();
  hud().TabToStart();
  // The stretched delay is about 5.06 s, so six real seconds are enough to see its end.
  StepSeconds(6.0f);
  EventDispatcher::SetPostObserver(nullptr);
  ASSERT_TRUE(tap && ready);
  // Time runs at 0.8 of its normal pace, so a delay of 4.05 game seconds takes 4.05 / 0.8 = 5.0625
  // real ones. The tolerance is one frame at 60 per second, since events land on frame boundaries.
  EXPECT_NEAR(*ready - *tap, 4.05 / 0.8, 1.0 / 60.0 + 1e-6);  // 5.06 s
}

// Window bounds of every shown button and text under `root`, cut to its clip (list cells
// scrolled out of view drop out).
std::vector<std::pair<std::string, glm::vec4>> Widgets(const engine::SceneObject& root) {
  std::vector<std::pair<std::string, glm::vec4>> found;
  std::vector<const engine::SceneObject*> stack{&root};
  while (!stack.empty()) {
    const engine::SceneObject& o = *stack.back();
    stack.pop_back();
    // An inactive object is left out together with everything below it, as its children are never
    // pushed.
    if (!o.activeInHierarchy()) continue;
    for (const engine::Transform* child : o.transform().children()) {
      stack.push_back(&child->gameObject());
    }
    if (o.GetBehaviour<engine::Button>() == nullptr && o.GetBehaviour<engine::Text>() == nullptr)
      continue;
    const engine::RectState state = engine::LayoutOf(o);
    glm::vec4 b = state.WindowBounds();
    // A clip of all zeros stands for no clip. Otherwise the two rectangles are intersected: a
    // button from x 100 to 300 in a clip from 150 to 250 keeps 150 to 250. One wholly outside ends
    // up with a negative width or height and fails the size test below.
    if (state.clip != glm::vec4(0.0f)) {
      b = {std::max(b.x, state.clip.x), std::max(b.y, state.clip.y), std::min(b.z, state.clip.z),
           std::min(b.w, state.clip.w)};
    }
    if (b.z - b.x >= 1.0f && b.w - b.y >= 1.0f) found.emplace_back(o.name(), b);
  }
  return found;
}

TEST_F(BackAndComfortTest, SafeAreaInsetsKeepButtonsAndTextsInsideTheUsableArea) {
  OpenScene();
  StepSeconds(1.0f);
  const glm::vec4 insets(40.0f, 150.0f, 30.0f, 90.0f);  // left, top, right, bottom
  // On the 1080 by 1920 window this gives 40, 150, 1050 and 1830, with y growing downwards. The
  // checks allow one pixel beyond each edge.
  const glm::vec4 usable(insets.x, insets.y, 1080.0f - insets.z, 1920.0f - insets.w);
  auto outside = [&](const glm::vec4& b) {
    return b.x < usable.x - 1.0f || b.y < usable.y - 1.0f || b.z > usable.z + 1.0f ||
           b.w > usable.w + 1.0f;
  };
  // Measured before the insets are set. If the button already lay inside the usable area, the test
  // would prove nothing about moving it.
  const glm::vec4 before = engine::LayoutOf(hud().BtnSetting->gameObject()).WindowBounds();
  ASSERT_TRUE(outside(before)) << "the corner button sits under the simulated notch at first";

  device.SetSafeInsets(insets);
  Step();
  for (const auto& [name, b] : Widgets(hud().gameObject())) EXPECT_FALSE(outside(b)) << name;
  const glm::vec4 after = engine::LayoutOf(hud().BtnSetting->gameObject()).WindowBounds();
  EXPECT_GT(after.y, before.y) << "moved down out of the notch";
  EXPECT_GT(after.x, before.x);

  hud().TabToStart();
  StepSeconds(5.0f);
  hud().ShowPause();
  StepSeconds(0.6f);
  // The widgets are collected afresh, because a different set is on screen during a run with the
  // pause panel open.
  for (const auto& [name, b] : Widgets(hud().gameObject())) EXPECT_FALSE(outside(b)) << name;
}

}  // namespace
}  // namespace game
