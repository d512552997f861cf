#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"

#include "engine/core/Random.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderScene.h"
#include "game/FakeAdvertService.h"
#include "game/HudSceneFixture.h"
#include "game/audio/SoundManager.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/runner/AutoPlayer.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SocialAnalyticsService.h"
#include "game/services/SocialEventLogger.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeySave.h"
#include "game/replay/ReplayRun.h"
#include "game/replay/RunLog.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelPause.h"
#include "game/replay/PanelReplay.h"

namespace game {
namespace {

using Cause = GamePlayManager::CopyCause;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Level 1 with the settings on disk. After the start button the hero gets no gesture at all and
// runs into what stands in the centre lane, picking up the gold on its way.
class DeathReplayPlayTest : public testing::HudSceneFixture {
 protected:
  DeathReplayPlayTest() {
    standInLevels = false;
    disk = std::make_unique<engine::SettingsStore>(folder / "settings.json");
    SetFirstPlayData(*disk);
    disk->SetInt(KeySave::IsDoneTutorial, 1);
    disk->Flush();
    engine::SettingsStore::Install(disk.get());
    PanelReplay::SetObserver([this](std::string_view what, const nlohmann::json& detail) {
      told.push_back(std::string(what));
      if (what == "end" || what == "skip") lastShown = detail.value("frame", -1);
    });
  }
  ~DeathReplayPlayTest() override {
    PanelReplay::SetObserver(nullptr);
    engine::SettingsStore::Install(&store);
  }

  bool Died() {
    PlayerParrent* hero = host().playerParrent.get();
    return hero != nullptr && hero->isDie;
  }
  void RunUntilDeath() {
    for (int i = 0; i < 60 * 90 && !Died(); ++i) Step();
    ASSERT_TRUE(Died());
  }
  // The first run of the scene, or after the lose panel's retry or home (then started again).
  void DieAfter(Cause cause) {
    Open();
    Tap(hud().BtnTabToStart->gameObject());
    RunUntilDeath();
    if (cause == Cause::Scene) return;
    StepSeconds(2.5f);
    PanelLose* lose = world.FindObjectOfType<PanelLose>();
    ASSERT_NE(lose, nullptr);
    Tap((cause == Cause::RePlay ? lose->BtnReTry : lose->BtnBack)->gameObject());
    StepSeconds(1.0f);
    ASSERT_FALSE(Died());
    if (cause == Cause::BackHome) Tap(hud().BtnTabToStart->gameObject());
    RunUntilDeath();
  }
  std::shared_ptr<const RunRecord> Record() { return world.GetSystem<RunLog>().LastDeath(); }
  PanelLose* OpenLosePanel() {
    StepSeconds(2.5f);  // the panel comes 1.5 s after the death, then pops in
    return world.FindObjectOfType<PanelLose>();
  }

  const testing_support::TempFolder folder{"death-replay"};
  std::unique_ptr<engine::SettingsStore> disk;
  std::vector<std::string> told;
  int lastShown = -2;
};

class DeathReplayCause : public DeathReplayPlayTest, public ::testing::WithParamInterface<Cause> {};

TEST_P(DeathReplayCause, TheReplayEndsAtTheDeathFrameWithTheHeroWhereItDied) {
  DieAfter(GetParam());
  const glm::vec3 diedAt = host().playerParrent->transform().position();
  std::shared_ptr<const RunRecord> record = Record();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->cause, GetParam());
  EXPECT_EQ(record->deathPosition, diedAt);

  ReplayRun run(record);
  ASSERT_TRUE(run.ok());
  while (run.Step()) {
  }
  EXPECT_EQ(run.frame() - 1, record->deathFrame);
  EXPECT_TRUE(run.heroDied());
  EXPECT_FALSE(run.drifted()) << "strayed at frame " << run.driftFrame();
  EXPECT_NEAR(run.heroPosition().x, diedAt.x, ReplayRun::kTolerance);
  EXPECT_NEAR(run.heroPosition().y, diedAt.y, ReplayRun::kTolerance);
  EXPECT_NEAR(run.heroPosition().z, diedAt.z, ReplayRun::kTolerance);
  EXPECT_TRUE(run.matches());
}

// The replay is seen through its own world's camera: wherever the run began (the scene's start,
// a retry or home and start again), that camera stands where the run's camera stood.
TEST_P(DeathReplayCause, TheReplaysCameraStandsWhereTheRunsStood) {
  DieAfter(GetParam());
  const MainCamGamePlay* live = world.FindObjectOfType<MainCamGamePlay>();
  ASSERT_NE(live, nullptr);
  const glm::vec3 seenFrom = live->transform().position();
  ReplayRun run(Record());
  ASSERT_TRUE(run.ok());
  while (run.Step()) {
  }
  const MainCamGamePlay* replayed = run.world().FindObjectOfType<MainCamGamePlay>();
  ASSERT_NE(replayed, nullptr);
  const glm::vec3 at = replayed->transform().position();
  EXPECT_NEAR(at.x, seenFrom.x, 0.05f);
  EXPECT_NEAR(at.y, seenFrom.y, 0.05f);
  EXPECT_NEAR(at.z, seenFrom.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(HowTheRunBegan, DeathReplayCause,
                         ::testing::Values(Cause::Scene, Cause::RePlay, Cause::BackHome));

// The bot, slow to react, plays until it dies: swipes, jumps, strikes, enemies and their random
// draws, a boss, and the sound manager's random picks of a clip from the same generator (its
// sound goes to the silent recorder). The first case dies at level 5's boss in the scene's first
// run, the second on level 4 in the run the bot's retry began (its copy made mid-frame, between
// two physics steps).
struct BotDeath {
  int level;
  int reactionMs;
  Cause cause;
  unsigned seed = 1;
};

class DeathReplayBot : public DeathReplayPlayTest,
                       public ::testing::WithParamInterface<BotDeath> {};

TEST_P(DeathReplayBot, EveryFrameOfTheReplayKeepsToTheRun) {
  const BotDeath& c = GetParam();
  engine::Random::Seed(c.seed);  // the generator is the process's: each case starts alike
  world.GetSystem<AutoPlayer>().SetReactionDelay(c.reactionMs / 1000.0);
  GamePlayScene::Config config;
  config.loadLevel = c.level;
  GamePlayScene::Register(world, config);
  world.LoadSceneNow(GamePlayScene::kName);
  Step();
  ASSERT_TRUE(SoundManager::instance);
  std::shared_ptr<const RunRecord> record;
  for (int i = 0; i < 60 * 300 && !(record && record->cause == c.cause); ++i) {
    Step();
    record = Record();
  }
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->cause, c.cause);
  EXPECT_GT(record->inputs.size(), 10u);
  ReplayRun run(record);
  while (run.Step()) {
  }
  EXPECT_FALSE(run.drifted()) << "strayed at frame " << run.driftFrame();
  EXPECT_TRUE(run.matches()) << "death frame " << record->deathFrame << ", off by " << run.drift();
}

INSTANTIATE_TEST_SUITE_P(SlowBot, DeathReplayBot,
                         ::testing::Values(BotDeath{5, 350, Cause::Scene, 1},
                                           BotDeath{4, 500, Cause::RePlay, 1}));

// The bot looks at each death's replay, lets the first run to its end and skips the second,
// and goes on retrying as before.
TEST_F(DeathReplayPlayTest, TheBotWatchesReplaysThenRetries) {
  engine::Random::Seed(1);
  AutoPlayer& bot = world.GetSystem<AutoPlayer>();
  bot.SetReactionDelay(0.5);
  bot.SetWatchReplays(true);
  GamePlayScene::Config config;
  config.loadLevel = 4;
  Open(config);
  int runs = 0;
  const RunRecord* last = nullptr;
  for (int i = 0; i < 60 * 300 && runs < 3; ++i) {
    Step();
    const RunRecord* now = world.GetSystem<RunLog>().current();
    if (now != last) ++runs;
    last = now;
  }
  EXPECT_EQ(runs, 3);  // two deaths, each followed by a retry
  EXPECT_EQ(bot.panels().replaysWatched(), 2);
  const std::vector<std::string> expected = {"start", "loaded", "end", "start", "loaded", "skip"};
  EXPECT_EQ(told, expected);
}

// WATCH REPLAY shows only when the death can be replayed: not on a lose panel opened without a
// death, nor after the window changed its shape mid-run (the logged touches would land elsewhere).
TEST_F(DeathReplayPlayTest, NoReplayIsOfferedWhenTheRunCannotBeReplayed) {
  Open();
  world.Instantiate(UIGamePlay::kPanelLose, &hud().gameObject());
  Step(2);
  PanelLose* lose = world.FindObjectOfType<PanelLose>();
  ASSERT_NE(lose, nullptr);
  EXPECT_FALSE(lose->BtnReplay->gameObject().activeSelf()) << "no death";
  world.Destroy(&lose->gameObject());
  Step();

  Tap(hud().BtnTabToStart->gameObject());
  StepSeconds(2.0f);
  world.GetSystem<engine::Overlay2D>().screenSize = {1920.0f, 1080.0f};
  Step();
  world.GetSystem<engine::Overlay2D>().screenSize = {1080.0f, 1920.0f};
  RunUntilDeath();
  EXPECT_EQ(Record(), nullptr);
  lose = OpenLosePanel();
  ASSERT_NE(lose, nullptr);
  EXPECT_FALSE(lose->BtnReplay->gameObject().activeSelf()) << "the window turned mid-run";
}

// Going to the background mid-run pauses it with the pause panel; the player continues from
// it. The replay goes the same way, the app's pause and return being part of the log.
TEST_F(DeathReplayPlayTest, ARunPausedForTheBackgroundReplaysToo) {
  Open();
  Tap(hud().BtnTabToStart->gameObject());
  StepSeconds(6.0f);
  world.SetApplicationPaused(true);
  Step(20);
  world.SetApplicationPaused(false);
  StepSeconds(0.5f);
  PanelPause* pause = world.FindObjectOfType<PanelPause>();
  ASSERT_NE(pause, nullptr);
  Tap(pause->btnContinue->gameObject());
  RunUntilDeath();
  ReplayRun run(Record());
  while (run.Step()) {
  }
  EXPECT_TRUE(run.matches()) << "strayed at frame " << run.driftFrame();
}

// A re-simulation fed something else than the run is caught, not shown as the run.
TEST_F(DeathReplayPlayTest, AReSimulationThatStraysFromTheRunIsCaught) {
  DieAfter(Cause::Scene);
  std::shared_ptr<const RunRecord> record = Record();
  ASSERT_NE(record, nullptr);
  struct Case {
    const char* what;
    void (*spoil)(RunRecord&);
  };
  const Case cases[] = {
      {"the start tap lost", [](RunRecord& r) { r.inputs.clear(); }},
      {"one step twice as long", [](RunRecord& r) { r.steps[r.steps.size() / 2] *= 2.0f; }},
  };
  for (const Case& c : cases) {
    auto spoilt = std::make_shared<RunRecord>(*record);
    c.spoil(*spoilt);
    ReplayRun run(spoilt);
    while (run.Step()) {
    }
    EXPECT_TRUE(run.drifted()) << c.what;
    EXPECT_FALSE(run.matches()) << c.what;
  }
}

// Gold picked up in the re-simulation is its own: the player's balance, in memory and in the
// file, stays as the run left it.
TEST_F(DeathReplayPlayTest, TheReSimulationPicksUpGoldThatIsNeverThePlayers) {
  DieAfter(Cause::Scene);
  ASSERT_GT(host().GoldHasGot, 0);
  const int gold = GoldManager::gold;
  const std::string file = Bytes(disk->file());
  ReplayRun run(Record());
  while (run.Step()) {
  }
  {
    engine::World::Scope scope(run.world());
    EXPECT_EQ(GamePlayManager::instance->GoldHasGot, host().GoldHasGot);
  }
  EXPECT_EQ(GoldManager::gold, gold);
  EXPECT_EQ(disk->GetInt(KeySave::Gold), gold);
  EXPECT_EQ(Bytes(disk->file()), file);
}

// Analytics services that count what they are sent.
struct CountedAnalytics : AnalyticsService {
  int events = 0;
  void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override { ++events; }
  std::string appOpenEventName() const override { return "app_open"; }
  void SetAnalyticsCollectionEnabled(bool) override {}
};
struct CountedSocial : SocialAnalyticsService {
  int events = 0;
  void Init(InitComplete done, GameShown) override { done(); }
  bool IsInitialized() const override { return true; }
  void LogAppEvent(const std::string&, std::optional<float>,
                   const std::map<std::string, std::string>&) override {
    ++events;
  }
};

// The replay is silent towards the world outside the game too: watched to its end, it neither
// shakes the phone, opens a page, asks the advert service for anything nor sends analytics.
TEST_F(DeathReplayPlayTest, TheReplayLeavesThePhoneAndTheServicesAlone) {
  engine::FakeDevice device;
  engine::Device::Install(&device);
  auto ads = std::make_shared<testing::FakeAdvertService>();
  auto analytics = std::make_shared<CountedAnalytics>();
  auto social = std::make_shared<CountedSocial>();
  {
    engine::World::BuildScope scope(world);
    world.CreateObject("AnalyticsLogger").AddBehaviour<AnalyticsLogger>().service = analytics;
    world.CreateObject("SocialEventLogger").AddBehaviour<SocialEventLogger>().service = social;
  }
  GamePlayScene::Config config;
  config.advertService = ads;
  Open(config);
  Tap(hud().BtnTabToStart->gameObject());
  RunUntilDeath();
  PanelLose* lose = OpenLosePanel();
  ASSERT_NE(lose, nullptr);
  const auto counts = [&] {
    return std::vector<int>{device.vibrations,       static_cast<int>(device.openedUrls.size()),
                            ads->inits,              ads->validations,
                            ads->shows,              ads->interstitialAsks,
                            analytics->events,       social->events,
                            device.collections};
  };
  const std::vector<int> before = counts();
  EXPECT_GT(device.vibrations, 0) << "the run's crash shook the phone";
  EXPECT_GT(ads->inits + analytics->events + social->events, 0) << "the services are wired";

  Tap(lose->BtnReplay->gameObject());
  ASSERT_NE(world.FindObjectOfType<PanelReplay>(), nullptr);
  for (int i = 0; i < 60 * 30 && world.FindObjectOfType<PanelReplay>() != nullptr; ++i) Step();
  EXPECT_EQ(world.FindObjectOfType<PanelReplay>(), nullptr);
  EXPECT_EQ(told.back(), "end");
  EXPECT_EQ(counts(), before) << "vibrations, pages, advert init, validation, shows, interstitial "
                                 "asks, analytics, social events, memory collections";
  engine::Device::Install(nullptr);
}

struct Ending {
  const char* name;
  enum { SkipButton, Escape, GamepadB, ToTheEnd } how;
};

class DeathReplayEnding : public DeathReplayPlayTest,
                          public ::testing::WithParamInterface<Ending> {};

TEST_P(DeathReplayEnding, ThenTheLosePanelIsBackAsItWasAndItsButtonsWork) {
  DieAfter(Cause::Scene);
  const int deathFrame = Record()->deathFrame;
  PanelLose* lose = OpenLosePanel();
  ASSERT_NE(lose, nullptr);
  ASSERT_TRUE(lose->BtnReplay->gameObject().activeInHierarchy());
  const int gold = GoldManager::gold;
  const std::string file = Bytes(disk->file());
  engine::RenderScene& scene = world.GetSystem<engine::RenderScene>();
  const bool pauseShown = hud().BtnPause->gameObject().activeInHierarchy();

  Tap(lose->BtnReplay->gameObject());
  PanelReplay* replay = world.FindObjectOfType<PanelReplay>();
  ASSERT_NE(replay, nullptr);
  // The frame that built the aside scene runs none of it, and the next only its first frame (the
  // level copy): no frame of the screen carries two of those.
  ASSERT_NE(replay->run(), nullptr);
  EXPECT_EQ(replay->run()->frame(), 0);
  // Its scene is offered to the renderer to copy ahead while it loads.
  EXPECT_EQ(scene.shownNext,
            &const_cast<ReplayRun*>(replay->run())->world().GetSystem<engine::RenderScene>());
  // The fast-forward takes frames of its own, its bar filling on each, never a frozen window.
  std::vector<float> fills;
  std::vector<int> runFrames;
  for (int i = 0; i < 600 && replay->stage() == PanelReplay::Stage::Loading; ++i) {
    Step();
    runFrames.push_back(replay->run()->frame());
    if (replay->stage() == PanelReplay::Stage::Loading) fills.push_back(replay->loadingBar->fillAmount);
  }
  ASSERT_EQ(replay->stage(), PanelReplay::Stage::Playing);
  ASSERT_GE(fills.size(), 2u) << "the loading spans several frames";
  EXPECT_EQ(runFrames.front(), 1);
  EXPECT_EQ(runFrames[1] - runFrames[0], PanelReplay::kFastForwardFrames);
  EXPECT_GT(fills.front(), 0.0f);
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_LT(fills.back(), 1.0f);
  EXPECT_FALSE(lose->gameObject().activeInHierarchy());
  EXPECT_FALSE(hud().BtnPause->gameObject().activeInHierarchy()) << "pause over the replay";
  ASSERT_NE(scene.shownInstead, nullptr);
  EXPECT_EQ(scene.shownInstead,
            &const_cast<ReplayRun*>(replay->run())->world().GetSystem<engine::RenderScene>());
  EXPECT_EQ(scene.shownNext, nullptr);
  // Half speed: 30 frames of the screen show 15 of the run.
  const int shownFrom = replay->run()->frame();
  Step(30);
  EXPECT_EQ(replay->run()->frame() - shownFrom, 15);

  switch (GetParam().how) {
    case Ending::SkipButton:
      Tap(replay->BtnSkip->gameObject());
      break;
    case Ending::Escape:
      Press(engine::Key::Escape);
      break;
    case Ending::GamepadB:
      Press(engine::Key::Back);
      break;
    case Ending::ToTheEnd:
      for (int i = 0; i < 60 * 20 && world.FindObjectOfType<PanelReplay>() != nullptr; ++i) Step();
      EXPECT_EQ(lastShown, deathFrame);
      break;
  }
  Step();
  EXPECT_EQ(world.FindObjectOfType<PanelReplay>(), nullptr);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told.back(), GetParam().how == Ending::ToTheEnd ? "end" : "skip");
  EXPECT_EQ(scene.shownInstead, nullptr);
  ASSERT_EQ(world.FindObjectOfType<PanelLose>(), lose);
  EXPECT_TRUE(lose->gameObject().activeInHierarchy());
  EXPECT_EQ(hud().BtnPause->gameObject().activeInHierarchy(), pauseShown);
  EXPECT_EQ(GoldManager::gold, gold);
  EXPECT_EQ(Bytes(disk->file()), file);

  StepSeconds(0.6f);  // the card pops in again
  Tap(lose->BtnReTry->gameObject());
  StepSeconds(1.5f);
  EXPECT_EQ(world.FindObjectOfType<PanelLose>(), nullptr);
  ASSERT_NE(host().playerParrent.get(), nullptr);
  EXPECT_FALSE(Died());
  EXPECT_TRUE(host().playerParrent->isReady);  // the retried run is under way
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DeathReplayEnding,
    ::testing::Values(Ending{"SkipButton", Ending::SkipButton}, Ending{"Escape", Ending::Escape},
                      Ending{"GamepadB", Ending::GamepadB}, Ending{"ToTheEnd", Ending::ToTheEnd}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
