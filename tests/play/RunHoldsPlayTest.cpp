#include <any>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "game/HudSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "game/replay/PanelReplay.h"
#include "game/runner/AutoPlayer.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameClock.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelWin.h"

namespace game {
namespace {

// The ways a player stops a run: the pause button, Escape, the phone's Back, the window losing
// focus (and getting it back at once) and the app minimised (away for the whole pause). Focus
// loss and minimising reach the game the same way; they differ in how long the app stays away.
enum class Path { PauseButton, Escape, Back, FocusLoss, Minimise };
// Where the run stands when the player does it.
enum class When {
  BeforePlay,
  Flight,
  Running,
  AfterKill,       // within the 0.3 s of a strike's slow motion
  BossSlowMotion,  // the boss's death
  BeforeWinPanel,  // the 3.5 s between the Win and its panel
  LosePanel,
  Replay,
};

const char* Name(Path p) {
  const char* names[] = {"PauseButton", "Escape", "Back", "FocusLoss", "Minimise"};
  return names[static_cast<int>(p)];
}
const char* Name(When w) {
  const char* names[] = {"BeforePlay",     "Flight",         "Running",   "AfterKill",
                         "BossSlowMotion", "BeforeWinPanel", "LosePanel", "Replay"};
  return names[static_cast<int>(w)];
}

bool LoseCase(When w) {
  return w == When::LosePanel || w == When::Replay;
}

// What the path does there. The app going away always freezes the game; the pause button and
// Back pause a run under way (the button only once it shows, 4 s into the run); a run that is
// over has nothing to pause.
bool Pauses(Path p, When w) {
  if (p == Path::FocusLoss || p == Path::Minimise) return true;
  if (p == Path::PauseButton) return w == When::Running || w == When::AfterKill;
  return w == When::Flight || w == When::Running || w == When::AfterKill;
}

// The bot plays level 1 with the settings in a file; at the case's moment the player takes the
// case's path; afterwards the run ends as it would have (a win taken with its video, or a death
// and the lose panel's home), and the file is read afresh.
class RunHoldsPlayTest : public testing::HudSceneFixture,
                         public ::testing::WithParamInterface<std::tuple<Path, When>> {
 protected:
  RunHoldsPlayTest() {
    standInLevels = false;
    engine::Device::Install(&device);
    store.SetInt(KeySave::IsDoneTutorial, 1);
    store.SetInt(KeySave::Gold, kGold);
    store.Flush();
    bot = &world.GetSystem<AutoPlayer>();
  }
  ~RunHoldsPlayTest() override { engine::Device::Install(nullptr); }

  static constexpr int kGold = 40;

  const RunPhase& run() const { return RunPhase::Current(); }
  PlayerParrent* hero() { return host().playerParrent.get(); }

  // Steps until `done`, checking on every frame that no result panel opens for a copy other than
  // the one whose outcome it shows.
  bool StepUntil(const std::function<bool()>& done, float limit = 120.0f) {
    for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
      if (done()) return true;
      Step();
      CheckPanels();
    }
    return done();
  }
  void StepFor(float seconds) {
    StepUntil([] { return false; }, seconds);
  }
  void CheckPanels() {
    const bool win = world.FindObjectOfType<PanelWin>() != nullptr;
    const bool lose = world.FindObjectOfType<PanelLose>() != nullptr;
    if (win && !sawWin) {
      EXPECT_EQ(run().outcome(), RunPhase::Outcome::Win) << "a win panel without this copy's win";
      EXPECT_EQ(run().copy(), outcomeCopy) << "a win panel of an earlier level copy";
    }
    if (lose && !sawLose) {
      EXPECT_EQ(run().outcome(), RunPhase::Outcome::Lose) << "a lose panel without a death";
      EXPECT_EQ(run().copy(), outcomeCopy) << "a lose panel of an earlier level copy";
    }
    sawWin = win;
    sawLose = lose;
    // The balance as the result panel opens, and the win panel's figure (the video doubles it).
    if ((win || lose) && atResult < 0) atResult = store.GetInt(KeySave::Gold, 0);
    if (const PanelWin* panel = world.FindObjectOfType<PanelWin>()) panelGold = panel->Gold;
  }

  void Reach(When when) {
    auto phase = [this] { return run().beneath(); };
    switch (when) {
      case When::BeforePlay:
        return;
      case When::Flight:
        ASSERT_TRUE(StepUntil([&] { return phase() == RunPhase::Phase::Flight; }));
        StepFor(0.5f);
        return;
      case When::Running:
        ASSERT_TRUE(StepUntil([&] { return phase() == RunPhase::Phase::Running; }));
        StepFor(3.0f);
        return;
      case When::AfterKill:
        ASSERT_TRUE(StepUntil([] { return GameClock::Held(GameClock::kStrike); }));
        return;
      case When::BossSlowMotion:
        ASSERT_TRUE(StepUntil([] { return GameClock::Held(GameClock::kBossDeath); }));
        StepFor(0.5f);
        return;
      case When::BeforeWinPanel:
        ASSERT_TRUE(StepUntil([&] {
          return run().outcome() == RunPhase::Outcome::Win &&
                 !GameClock::Held(GameClock::kBossDeath);
        }));
        StepFor(0.5f);
        return;
      case When::LosePanel:
      case When::Replay:
        ASSERT_TRUE(StepUntil([&] { return phase() == RunPhase::Phase::Running; }));
        StepFor(1.0f);
        bot->SetPlaying(false);  // hands off: the hero runs into what is ahead
        ASSERT_TRUE(StepUntil([&] { return phase() == RunPhase::Phase::ResultPanel; }));
        StepFor(0.6f);  // the card pops in
        if (when == When::LosePanel) return;
        Tap(world.FindObjectOfType<PanelLose>()->BtnReplay->gameObject());
        ASSERT_TRUE(StepUntil([this] {
          const PanelReplay* replay = world.FindObjectOfType<PanelReplay>();
          return replay != nullptr && replay->stage() == PanelReplay::Stage::Playing;
        }));
        return;
    }
  }

  // `wasShown`: the pause button was up when the player took the path.
  void Take(Path path, bool& wasShown) {
    wasShown = hud().BtnPause && hud().BtnPause->gameObject().activeInHierarchy();
    switch (path) {
      case Path::PauseButton:
        if (wasShown) Tap(hud().BtnPause->gameObject());
        return;
      case Path::Escape:
        Press(engine::Key::Escape);
        return;
      case Path::Back:
        Press(engine::Key::Back);
        return;
      case Path::FocusLoss:
        world.SetApplicationPaused(true);
        Step();
        world.SetApplicationPaused(false);
        Step();
        return;
      case Path::Minimise:
        world.SetApplicationPaused(true);
        Step();
        return;
    }
  }
  void Tap(const engine::SceneObject& object) {
    HudSceneFixture::Tap(object);
    CheckPanels();
  }

  engine::FakeDevice device;
  AutoPlayer* bot = nullptr;
  int outcomeCopy = -1;
  int atResult = -1;
  int panelGold = -1;
  bool sawWin = false;
  bool sawLose = false;
};

TEST_P(RunHoldsPlayTest, PausingHoldsAndTheRunEndsAsTheProgressionRuleSays) {
  const auto [path, when] = GetParam();
  Open();
  auto note = [this](bool) { outcomeCopy = run().copy(); };
  EventDispatcher::Instance()->RegisterListener(
      EventID::Win, EventCallback([&](engine::Behaviour*, const std::any&) { note(true); }));
  EventDispatcher::Instance()->RegisterListener(
      EventID::Lose, EventCallback([&](engine::Behaviour*, const std::any&) { note(false); }));
  Reach(when);
  if (HasFatalFailure()) return;
  const int copy = run().copy();

  bool buttonShown = false;
  Take(path, buttonShown);
  const bool pauses = Pauses(path, when) && (path != Path::PauseButton || buttonShown);
  EXPECT_EQ(run().paused(), pauses);
  if (pauses) {
    // Nothing runs for 10 s of real time: no slow motion's end, no tutorial, no timer.
    const double time = engine::Time::time;
    for (int i = 0; i < 600; ++i) {
      Step();
      CheckPanels();
      ASSERT_EQ(engine::Time::timeScale, 0.0f) << "frame " << i << " of the pause";
    }
    EXPECT_EQ(engine::Time::time, time);
    EXPECT_EQ(run().copy(), copy);
    if (path == Path::Minimise) world.SetApplicationPaused(false);
    StepFor(1.0f);
    EXPECT_TRUE(run().paused()) << "back, the game waits for the player";
    // The player continues: the panel's CONTINUE, or a tap on the card.
    const PanelPause* pause = world.FindObjectOfType<PanelPause>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->btnContinue);
    Tap(pause->btnContinue->gameObject());
    const bool countsDown = run().playing() && !run().over();
    EXPECT_EQ(hud().countingDown(), countsDown);
    // A run under way counts down first; before play or once over, the game goes on at once.
    EXPECT_EQ(engine::Time::timeScale == 0.0f, countsDown);
    StepFor(UIGamePlay::kCountdownFrom * UIGamePlay::kCountdownStep + 0.1f);
    EXPECT_FALSE(run().paused());
  }

  // The run ends as it would have.
  if (LoseCase(when)) {
    if (world.FindObjectOfType<PanelReplay>() != nullptr) {
      ASSERT_TRUE(StepUntil([this] { return world.FindObjectOfType<PanelReplay>() == nullptr; }));
    }
    if (const PanelLose* lose = world.FindObjectOfType<PanelLose>()) {
      StepFor(0.6f);
      Tap(lose->BtnBack->gameObject());
    }
  } else {
    ASSERT_TRUE(StepUntil([this] { return store.GetInt(KeySave::CurrentLevelUI, 0) >= 2; }))
        << "the bot wins level 1";
    bot->SetPlaying(false);  // before it spends the gold on upgrades
  }
  ASSERT_TRUE(StepUntil([this] {
    return run().beneath() == RunPhase::Phase::BeforePlay && !hud().ImageWait->activeSelf();
  }));

  // On disk, what the progression rule gives: a win moves on once and its video pays twice the
  // panel's figure once; a death moves nothing; neither pays anything more after its panel.
  const std::unique_ptr<engine::SettingsStore> disk = saved.Reopened();
  if (LoseCase(when)) {
    EXPECT_EQ(disk->GetInt(KeySave::CurrentLevel, 0), 1);
    EXPECT_EQ(disk->GetInt(KeySave::CurrentLevelUI, 0), 1);
    EXPECT_EQ(disk->GetInt(KeySave::Gold, 0), atResult);
  } else {
    EXPECT_EQ(disk->GetInt(KeySave::CurrentLevel, 0), 2);
    EXPECT_EQ(disk->GetInt(KeySave::CurrentLevelUI, 0), 2);
    ASSERT_GT(panelGold, 0);
    EXPECT_GT(atResult, kGold);
    EXPECT_EQ(disk->GetInt(KeySave::Gold, 0), atResult + 2 * panelGold);
  }

  // And Back still works on the before-play screen.
  Press(engine::Key::Back);
  EXPECT_TRUE(hud().quitHint->activeSelf());
  EXPECT_FALSE(device.quit);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPathAtEveryPhase, RunHoldsPlayTest,
    ::testing::Combine(::testing::Values(Path::PauseButton, Path::Escape, Path::Back,
                                         Path::FocusLoss, Path::Minimise),
                       ::testing::Values(When::BeforePlay, When::Flight, When::Running,
                                         When::AfterKill, When::BossSlowMotion,
                                         When::BeforeWinPanel, When::LosePanel, When::Replay)),
    [](const ::testing::TestParamInfo<std::tuple<Path, When>>& info) {
      return std::string(Name(std::get<0>(info.param))) + "At" + Name(std::get<1>(info.param));
    });

}  // namespace
}  // namespace game
