/*
 * Takes the game from its loading scene to the switch into gameplay, with a fake device, a fake
 * advert service and a settings store that belongs to the test. StartUp installs the device and
 * store globally, Open loads the loading scene, and Step feeds the world frames of a fixed length
 * while the tests read the bar, the settings and the number of gameplay builds. Since the device,
 * the store and the time scale are shared by the whole process, one StartUp has to be gone before
 * the next is made. What the start reads, such as device figures or a forced quality level, is set
 * before Open.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include "FakeAdvertService.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/content/scenes/LoadingScene.h"
#include "game/hero/PlayerParrent.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/SocialEventLogger.h"
#include "game/shell/GameManager.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

// The loading scene over a stand-in "GamePlay" that only counts its builds.
class StartUp {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  engine::FakeDevice device;
  // Stands before the reference below: members are initialised in declaration order, and store
  // binds to the object held here.
  std::unique_ptr<engine::SettingsStore> ownStore;
  engine::SettingsStore& store;
  engine::World world;
  std::shared_ptr<testing::FakeAdvertService> ads = std::make_shared<testing::FakeAdvertService>();
  int gamePlayBuilds = 0;
  // Stays at -1 until the gameplay scene has been built.
  double gamePlayBuiltAt = -1.0;  // real time

  // With a file the store is kept there; without one, in memory.
  explicit StartUp(const std::filesystem::path& file = {})
      : ownStore(file.empty() ? std::make_unique<engine::SettingsStore>()
                              : std::make_unique<engine::SettingsStore>(file)),
        store(*ownStore) {
    engine::Device::Install(&device);
    engine::SettingsStore::Install(&store);
    // The device begins with the opposite of what the start must set, so a start that left it
    // alone would be noticed.
    device.neverSleeps = false;
    device.frameRate = 30;
    LoadingScene::Config config;
    config.withAudio = true;
    config.advertService = ads;
    // With no advert ready, the start goes through its full two-second wait unless a test changes
    // this.
    ads->interstitialReady = false;
    LoadingScene::Register(world, config);
    world.RegisterScene(GameManager::kGamePlayScene, [this](engine::World&) {
      ++gamePlayBuilds;
      gamePlayBuiltAt = engine::Time::unscaledTime;
    });
  }
  // The body runs before the members are destroyed, so the global pointers are cleared while the
  // device and store they point to still exist.
  ~StartUp() {
    engine::Time::timeScale = 1.0f;
    engine::SettingsStore::Install(nullptr);
    engine::Device::Install(nullptr);
  }

  // Loads at once, without waiting for a frame. The manager must exist by the time the load
  // returns, since its instance is dereferenced here.
  GameManager& Open() {
    world.LoadSceneNow(LoadingScene::kName);
    return *GameManager::instance;
  }
  // -1 before the manager has found its bar (its first frame) and after the scene is gone.
  float Fill() const {
    const GameManager* manager = GameManager::instance.get();
    return manager != nullptr && manager->loadingBar ? manager->loadingBar->fillAmount : -1.0f;
  }
  void Step(int frames = 1, float seconds = kStep) {
    for (int i = 0; i < frames; ++i) world.Frame(seconds);
  }
  // Steps until the bar is full (the five managers have registered); returns the real time.
  double StepUntilBarFull() {
    // Fill is -1 before the first frame, so the loop also gets past that state. The limit of 1000
    // frames, about 16.7 s, ends the loop if the bar gets stuck.
    for (int i = 0; i < 1000 && Fill() < 1.0f; ++i) Step();
    return engine::Time::unscaledTime;
  }
};

TEST(StartUpTest, QualityIsTheBestOnlyAboveAllThreeThresholds) {
  struct Case {
    int mhz, graphicsMB, systemMB, level;
  };
  // In the first three cases one figure sits exactly on its limit (1600, 256 or 3072) while the
  // others are one above, which gives level 6. Only 1601, 257 and 3073 together give level 0. The
  // last case shows that a fast processor and much system memory don't make up for 0 MB of
  // graphics memory.
  for (const Case& c :
       {Case{1600, 257, 3073, 6}, Case{1601, 256, 3073, 6}, Case{1601, 257, 3072, 6},
        Case{1600, 256, 3072, 6}, Case{1601, 257, 3073, 0}, Case{2445, 0, 24102, 6}}) {
    StartUp app;
    app.device.processorMHz = c.mhz;
    app.device.graphicsMB = c.graphicsMB;
    app.device.systemMB = c.systemMB;
    app.Open();
    EXPECT_EQ(app.world.GetSystem<engine::QualitySettings>().qualityLevel(), c.level)
        << c.mhz << " MHz, " << c.graphicsMB << " MB, " << c.systemMB << " MB";
  }
}

TEST(StartUpTest, AForcedQualityLevelWins) {
  StartUp app;
  // Forced before Open, because the automatic choice is made while the scene loads.
  app.world.GetSystem<engine::QualitySettings>().ForceLevel(3);
  app.Open();
  EXPECT_EQ(app.world.GetSystem<engine::QualitySettings>().qualityLevel(), 3);
}

TEST(StartUpTest, FirstStartKeepsTheScreenAwakeAt60AndWritesTheDefaultsOnce) {
  // The process id keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("laneblade-startup-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  {
    // The scope ends this first run completely, so the second one knows only what reached the
    // file.
    StartUp app(folder / "settings.json");
    app.Open();
    app.Step();
    EXPECT_TRUE(app.device.neverSleeps);
    EXPECT_EQ(app.device.frameRate, 60);
    EXPECT_EQ(app.store.GetInt(KeySave::FirstPlay), 1);
    EXPECT_EQ(app.store.GetInt(KeySave::CurrentLevel), 1);
    EXPECT_EQ(app.store.GetInt(KeySave::CurrentLevelUI), 1);
    EXPECT_FLOAT_EQ(app.store.GetFloat(KeySave::SoundVolume), 1.0f);
    EXPECT_FLOAT_EQ(app.store.GetFloat(KeySave::MusicVolume), 0.6f);
    // Progress made since, in memory only: the next start must neither reset nor lose it.
    app.store.SetInt(KeySave::CurrentLevel, 4);
    app.store.SetFloat(KeySave::MusicVolume, 0.2f);
  }
  {
    StartUp app(folder / "settings.json");
    EXPECT_EQ(app.store.GetInt(KeySave::CurrentLevel), 1) << "nothing was flushed after the start";
    // Both values differ from the defaults of 1 and 0.6, so a start that wrote the defaults again
    // would show up below.
    app.store.SetInt(KeySave::CurrentLevel, 4);
    app.store.SetFloat(KeySave::MusicVolume, 0.2f);
    app.Open();
    app.Step();
    EXPECT_EQ(app.store.GetInt(KeySave::CurrentLevel), 4);
    EXPECT_FLOAT_EQ(app.store.GetFloat(KeySave::MusicVolume), 0.2f);
  }
  // The second start flushed, though it wrote no default.
  EXPECT_EQ(engine::SettingsStore(folder / "settings.json").GetInt(KeySave::CurrentLevel), 4);
  std::filesystem::remove_all(folder);
}

TEST(StartUpTest, TheBarClimbsInHundredthsOfRealTimeWhateverTheTimeScale) {
  std::vector<std::vector<long>> stepFrames;
  // Normal speed, almost frozen and fully stopped.
  for (const float scale : {1.0f, 1e-5f, 0.0f}) {
    StartUp app;
    app.Open();
    engine::Time::timeScale = scale;
    // The manager finds its bar in its first frame, which takes Fill from -1 to 0 before the
    // measuring begins.
    app.Step(1, 0.005f);
    EXPECT_FLOAT_EQ(app.Fill(), 0.0f);
    std::vector<long> frames;
    float last = 0.0f;
    double lastAt = engine::Time::unscaledTime;
    for (int i = 0; i < 1000 && last < 1.0f; ++i) {
      // A step of the bar needs at least 0.02 s, or four of these 5 ms frames, so two steps can't
      // fall into one frame and be counted as one.
      app.Step(1, 0.005f);
      const float fill = app.Fill();
      if (fill == last) continue;
      // The last change is left out: a hundred float additions of 0.01 end just short of 1, and
      // the jump from there to full is far smaller than a normal step.
      if (fill < 1.0f) {
        EXPECT_NEAR(fill - last, 0.01f, 1e-5f) << "at scale " << scale;
        EXPECT_GE(engine::Time::unscaledTime - lastAt, 0.02 - 1e-6) << "at scale " << scale;
      }
      frames.push_back(engine::Time::frameCount);
      last = fill;
      lastAt = engine::Time::unscaledTime;
    }
    EXPECT_FLOAT_EQ(last, 1.0f) << "the wait sets the bar full";
    EXPECT_EQ(frames.size(), 101u) << "100 steps of 0.01, then full, at scale " << scale;
    stepFrames.push_back(frames);
  }
  // Equal lists mean that each step came on the same frame number, not merely that there were as
  // many steps.
  EXPECT_EQ(stepFrames[1], stepFrames[0]);
  EXPECT_EQ(stepFrames[2], stepFrames[0]);
}

TEST(StartUpTest, GamePlayLoadsOnceByTheAdvertOrAfterTwoSecondsOfRealTime) {
  struct Case {
    const char* name;
    double readyAfter;  // real seconds after the bar is full; < 0 never, 0 before
    double loadsAfter;
  };
  // An advert that is ready before the bar fills loads gameplay at once, one that turns up after 1
  // s loads it then, and without one the wait ends at 2 s.
  for (const Case& c : {Case{"never ready", -1.0, 2.0}, Case{"ready early", 0.0, 0.0},
                        Case{"ready after 1 s", 1.0, 1.0}}) {
    StartUp app;
    app.Open();
    app.ads->interstitialReady = c.readyAfter == 0.0;
    const double full = app.StepUntilBarFull();
    // Game time stopped meanwhile (a social overlay, say) changes nothing.
    engine::Time::timeScale = 0.0f;
    // Ten seconds go far beyond the longest wait of 2 s, so a second load would be counted too.
    for (int i = 0; i < 600; ++i) {
      if (c.readyAfter > 0.0 && engine::Time::unscaledTime - full >= c.readyAfter) {
        app.ads->interstitialReady = true;
      }
      app.Step();
    }
    EXPECT_EQ(app.gamePlayBuilds, 1) << c.name;
    // Three frames, 0.05 s, allow for a load that can only happen on a frame.
    EXPECT_NEAR(app.gamePlayBuiltAt - full, c.loadsAfter, 3 * StartUp::kStep) << c.name;
    ASSERT_TRUE(GameManager::instance) << c.name;
    EXPECT_EQ(GameManager::instance->gamePlayLoads(), 1) << c.name;
  }
}

TEST(StartUpTest, TheManagersRegisterAndSurviveIntoTheGamePlayScene) {
  StartUp app;
  app.Open();
  app.Step();
  EXPECT_TRUE(MusicManager::instance && SoundManager::instance && AnalyticsLogger::instance &&
              SocialEventLogger::Instance && AdsManager::instance);
  app.StepUntilBarFull();
  // About 3.3 s: enough for the two-second wait without an advert and the further second the
  // loading screen may stay.
  app.Step(200);
  ASSERT_EQ(app.gamePlayBuilds, 1);
  EXPECT_EQ(app.world.activeSceneName(), GameManager::kGamePlayScene);
  EXPECT_TRUE(GameManager::instance && MusicManager::instance && SoundManager::instance &&
              AnalyticsLogger::instance && SocialEventLogger::Instance && AdsManager::instance);
  EXPECT_FALSE(GameManager::instance->loadingBar)
      << "the loading screen went, at the latest a second after the load";
}

TEST(StartUpTest, AServiceThatNeverRegistersHoldsStartUpWithTheBarFull) {
  StartUp app;
  app.Open();
  // The managers register in the first frame, so the advert manager's instance is set when it is
  // destroyed below.
  app.Step();
  // The advert adapter goes before the wait ends.
  engine::Destroy(&AdsManager::instance->gameObject());
  // Ten seconds, longer than the bar's climb and the two-second advert wait together, so a start
  // that wasn't held would have loaded gameplay.
  app.Step(600);
  EXPECT_GE(app.Fill(), 0.99f);
  EXPECT_LT(app.Fill(), 1.0f) << "the wait has not finished";
  EXPECT_EQ(app.gamePlayBuilds, 0);
}

TEST(StartUpTest, TheLevelHostReleasesMemoryThroughTheGameManager) {
  StartUp app;
  app.Open();
  app.Step();
  GamePlayManager* host = nullptr;
  {
    engine::World::BuildScope scope(app.world);
    host = &app.world.CreateObject("GamePlayManager").AddBehaviour<GamePlayManager>();
  }
  host->DestroyLevel();
  // The count covers the whole run, so 1 also means that opening the loading scene released
  // nothing.
  EXPECT_EQ(app.device.collections, 1);
}

TEST(StartUpTest, NoFrameShowsTheGamePlaySceneHalfBuilt) {
  StartUp app;
  GamePlayScene::Register(app.world);  // the real one, over the counting stand-in
  app.Open();
  for (int i = 0; i < 600 && app.world.activeSceneName() != GameManager::kGamePlayScene; ++i) {
    app.Step();
  }
  ASSERT_EQ(app.world.activeSceneName(), GameManager::kGamePlayScene);
  // Holds the curtain's state in the previous frame. Up, up, down, down passes, while up, down, up
  // fails at the third frame.
  bool curtainUp = true;
  for (int frame = 0; frame < 120; ++frame) {
    app.Step();
    const bool curtain = app.world.Find("UILoading") != nullptr;
    EXPECT_FALSE(curtain && !curtainUp) << "the curtain came back";
    curtainUp = curtain;
    // Behind the curtain the scene may still be unfinished, so the checks below begin with the
    // first uncovered frame.
    if (curtain) continue;
    // Every frame from the first one seen: the hero in place and the camera on it.
    const GamePlayManager* host = GamePlayManager::instance.get();
    ASSERT_TRUE(host != nullptr && host->playerParrent) << "frame " << frame;
    const engine::Transform& cam = host->MainCam->transform();
    const glm::vec3 toHero =
        glm::normalize(host->playerParrent->transform().position() - cam.position());
    // The dot product of two unit vectors is the cosine of their angle, so 0.998 allows about 3.6
    // degrees.
    EXPECT_GT(glm::dot(cam.forward(), toHero), 0.998f) << "camera off the hero at frame " << frame;
  }
  // Without this, a curtain that stayed up for all 120 frames would skip the hero and camera
  // checks and still pass.
  EXPECT_FALSE(curtainUp) << "the curtain lifted";
}

}  // namespace
}  // namespace game
