#include "game/content/scenes/LoadingScene.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Widgets.h"
#include "game/content/audio/AudioContent.h"
#include "game/content/level/LevelFiles.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/EventLogFile.h"
#include "game/services/LocalAnalyticsService.h"
#include "game/services/LocalSocialAnalyticsService.h"
#include "game/services/SocialEventLogger.h"
#include "game/shell/GameManager.h"
#include "game/ui/LoadingCurtain.h"

namespace game::LoadingScene {
namespace {

using engine::Image;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;
using engine::World;

std::shared_ptr<EventLogFile> AnalyticsFile(const Config& config) {
  std::filesystem::path path = config.analyticsFile;
  if (path.empty()) {
    const std::filesystem::path& settings = engine::SettingsStore::Current().file();
    if (settings.empty()) return nullptr;
    path = settings.parent_path() / kAnalyticsFileName;
  }
  auto file = std::make_shared<EventLogFile>(path);
  file->echoToLog = config.analyticsToLog;
  return file;
}

// The first level is checked on a thread of its own while this scene runs, from half a second of
// wall time on. Where the scene's clock runs ahead of the wall (a fixed step without a window,
// whose 3.4 s pass in a few dozen milliseconds), each frame starts the check at once and lends it
// a few milliseconds, so the check ends before the level is built, not inside that one frame.
class LevelCheckPacer : public engine::Behaviour {
 public:
  static constexpr double kLendSeconds = 0.008;
  // A window's clock follows the wall, give or take where in its frame each look falls.
  static constexpr double kAheadSeconds = 0.25;

 private:
  using Clock = std::chrono::steady_clock;

  void Update() override {
    if (done_ || (GameManager::instance && GameManager::instance->gamePlayLoads() > 0)) return;
    if (!started_) {
      started_ = true;
      wallStart_ = Clock::now();
      clockStart_ = engine::Time::unscaledTime;
      return;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart_).count();
    if (engine::Time::unscaledTime - clockStart_ > wall + kAheadSeconds)
      done_ = HurryShippedLevelChecks(kLendSeconds);
  }

  bool started_ = false;
  bool done_ = false;
  Clock::time_point wallStart_;
  double clockStart_ = 0.0;
};

void BuildScreen(World& world) {
  // Drawn over the gameplay HUD while it stays up as the curtain.
  SceneObject& canvas = engine::CreateCanvas(world, "UILoading", 100);
  canvas.AddBehaviour<LoadingCurtain>().sceneBelow = GameManager::kGamePlayScene;
  canvas.AddBehaviour<LevelCheckPacer>();
  Image& back = engine::CreateImage(
      canvas, "Background", Sprite::Gradient(Rgba8(58, 72, 160), Rgba8(28, 30, 72)), {0, 0});
  back.gameObject().GetBehaviour<engine::RectLayout>()->Stretch();
  back.raycastTarget = false;

  Image& coin = engine::CreateImage(canvas, "Coin", Sprite::Coin(), {220.0f, 220.0f});
  coin.preserveAspect = true;
  coin.transform().SetLocalPosition({0.0f, 260.0f, 0.0f});

  engine::Text& title = engine::CreateText(canvas, "Title", "LANE BLADE", 130.0f, {1000, 180});
  title.effect = engine::TextEffect::Outline;
  title.transform().SetLocalPosition({0.0f, 20.0f, 0.0f});

  Image& fill = engine::CreateFillBar(canvas, "LoadingBar", {760.0f, 64.0f},
                                      engine::UiTheme::Default().primary);
  fill.gameObject().SetName(GameManager::kLoadingBarName);
  fill.fillAmount = 0.0f;
  fill.transform().parent()->SetLocalPosition({0.0f, -520.0f, 0.0f});

  engine::Text& caption = engine::CreateText(canvas, "Caption", "LOADING...", 56.0f, {760, 90});
  caption.transform().SetLocalPosition({0.0f, -430.0f, 0.0f});
}

}  // namespace

void Build(World& world, const Config& config) {
  BuildScreen(world);

  SceneObject& managers = world.CreateObject("GameManager");
  managers.AddBehaviour<GameManager>();
  // Music and sound do not survive loads by themselves: as children of the surviving
  // GameManager they reach the gameplay scene.
  if (config.withAudio) BuildAudioManagers(world, &managers);
  // Made without a check, this being the first scene. The gameplay scene creates an AdsManager
  // only when it finds no instance.
  AdsManager::Create(world, config.advertService);

  // One shared object, so both services write through the same EventLogFile instead of each
  // opening the path.
  const std::shared_ptr<EventLogFile> file = AnalyticsFile(config);
  SceneObject& analytics = world.CreateObject("AnalyticsLogger");
  analytics.AddBehaviour<AnalyticsLogger>().service = std::make_shared<LocalAnalyticsService>(file);
  SceneObject& social = world.CreateObject("SocialEventLogger");
  social.AddBehaviour<SocialEventLogger>().service =
      std::make_shared<LocalSocialAnalyticsService>(file);
}

void Register(World& world, Config config) {
  // The builder owns its copy of the config and passes it on as const, so the scene can be built
  // more than once.
  world.RegisterScene(kName, [config = std::move(config)](World& w) { Build(w, config); });
}

}  // namespace game::LoadingScene
