#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_main.h>  // on Android, main becomes the entry SDL's activity calls

#include "engine/app/App.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsFrameWrites.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/RectLayout.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/content/scenes/LoadingScene.h"
#include "game/content/ui/WindowIcon.h"
#include "game/runner/AutoPlayer.h"
#include "game/runner/InputScript.h"
#include "game/runner/RunnerOptions.h"
#include "game/runner/TraceRecorder.h"
#include "game/shell/FirstPlayData.h"
#include "game/shell/GameManager.h"
#include "game/ui/PanelLose.h"
#include "game/ui/UIGamePlay.h"

namespace {

// Opens one panel over the before-play screen at the first frame the gameplay HUD is there,
// whether the run starts at the loading scene or at "GamePlay" itself.
class PanelOpener : public engine::System {
 public:
  explicit PanelOpener(engine::World& world) : System(world) {}

  std::string panel;

  // Looks for the HUD on each call until it exists. Clearing `panel` afterwards makes this a
  // one-time action, since later calls stop at the first line.
  void OnInput() override {
    if (panel.empty()) return;
    game::UIGamePlay* hud = world_.FindObjectOfType<game::UIGamePlay>();
    if (hud == nullptr) return;
    world_.Instantiate(panel, &hud->gameObject());
    panel.clear();
  }
};

// Without the bot, opens the death replay of each lose panel once it has settled, as a player
// pressing its button would.
class ReplayOpener : public engine::System {
 public:
  explicit ReplayOpener(engine::World& world) : System(world) {}

  // seenAt_ holds the time the current panel's button was first seen active, and -1 while no lose
  // panel is showing. pressed_ remembers the panel already served, so each panel gets one press.
  void OnInput() override {
    game::PanelLose* lose = world_.FindObjectOfType<game::PanelLose>();
    if (lose == nullptr || !lose->gameObject().activeInHierarchy()) {
      // Without this reset, the next panel would inherit the old time and be pressed before it had
      // settled.
      seenAt_ = -1.0;
      return;
    }
    if (&lose->gameObject() == pressed_.get() || !lose->BtnReplay ||
        !lose->BtnReplay->gameObject().activeInHierarchy()) {
      return;
    }
    // Unscaled time keeps the wait the same when game time is slowed or stopped. A button first
    // seen at 10.0 is pressed on the first frame at or after 10.6.
    const double now = engine::Time::unscaledTime;
    if (seenAt_ < 0.0) seenAt_ = now;
    if (now - seenAt_ < kSettle) return;
    const engine::RectState state = engine::LayoutOf(lose->BtnReplay->gameObject());
    // The middle of the button's rectangle is converted from layout to window coordinates, which
    // is what a pointer event carries.
    const glm::vec2 at = state.ToWindow((state.min + state.max) * 0.5f);
    auto& input = world_.GetSystem<engine::Input>();
    input.PushPointer({0, engine::PointerPhase::Down, at});
    input.PushPointer({0, engine::PointerPhase::Up, at});
    pressed_.Reset(&lose->gameObject());
  }

 private:
  static constexpr double kSettle = 0.6;  // the card's entrance
  double seenAt_ = -1.0;
  engine::Ref<engine::SceneObject> pressed_;
};

// A picture taken with simulated insets shows them black, as the phone's notch and corners
// would hide that part of the screen.
void PaintNotch(engine::PixelImage& shot, const std::array<int, 4>& insets) {
  // Pixels inside the safe rectangle are skipped and the rest blackened. For a 540x960 picture
  // with insets 0,90,0,40, that blackens rows 0 to 89 and 920 to 959.
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (x >= insets[0] && y >= insets[1] && x < shot.width - insets[2] &&
          y < shot.height - insets[3]) {
        continue;
      }
      // Each pixel takes four bytes. Widening y first makes the whole product size_t, so a large
      // picture can't overflow int.
      uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
      p[0] = p[1] = p[2] = 0;
      p[3] = 255;
    }
  }
}

// What --stats prints at exit: frame times, what the world holds and the peak memory; then the
// frames split into the world's frame and the buffer swap, and the slowest frames by number.
void PrintStats(const engine::FrameStats& frames, engine::World& world, int drawCalls,
                const engine::SlowestFrames& slowest, const engine::FrameStats* worldPart = nullptr,
                const engine::FrameStats* swapPart = nullptr,
                const engine::FrameStats* renderPart = nullptr) {
  // The statistics are kept in seconds, and the factor 1000 turns them into milliseconds.
  std::printf("stats: frames %zu  frame ms median %.3f  p99 %.3f  max %.3f\n", frames.count(),
              frames.Quantile(0.5) * 1000.0, frames.Quantile(0.99) * 1000.0, frames.max() * 1000.0);
  std::printf("stats: objects %zu  colliders %d  draw calls %d\n", world.objectCount(),
              world.GetSystem<engine::PhysicsWorld>().colliderCount(), drawCalls);
  std::printf("stats: peak memory %.1f MiB\n", engine::FrameStats::PeakMemoryMiB());
  // These parts come only from an App run; the bare loop passes none, and their lines are then
  // left out.
  if (worldPart != nullptr && swapPart != nullptr) {
    std::printf(
        "stats: world ms median %.3f  p99 %.3f  max %.3f  swap ms median %.3f  p99 %.3f  "
        "max %.3f\n",
        worldPart->Quantile(0.5) * 1000.0, worldPart->Quantile(0.99) * 1000.0,
        worldPart->max() * 1000.0, swapPart->Quantile(0.5) * 1000.0,
        swapPart->Quantile(0.99) * 1000.0, swapPart->max() * 1000.0);
  }
  if (renderPart != nullptr) {
    std::printf("stats: render ms median %.3f  p99 %.3f  max %.3f\n",
                renderPart->Quantile(0.5) * 1000.0, renderPart->Quantile(0.99) * 1000.0,
                renderPart->max() * 1000.0);
  }
  std::printf("stats: slowest frames");
  for (const engine::SlowFrame& f : slowest.frames()) {
    std::printf("  %ld %.1f ms (world %.1f, render %.1f)", f.frame, f.seconds * 1000.0,
                f.worldSeconds * 1000.0, f.renderSeconds * 1000.0);
  }
  std::printf("\n");
}

// steady_clock doesn't jump when the system time is changed. Its starting point is arbitrary, so
// only the difference of two readings means anything.
double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = game::RunnerOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "runner: %s\n%s", error.c_str(), game::RunnerOptions::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(game::RunnerOptions::Help().c_str(), stdout);
    return 0;
  }

  // Next to the runner, in an install's share/laneblade, or the build tree's asset tree.
  engine::AssetFiles::FindRoots("laneblade");
  engine::Random::Seed(options->seed);
  const std::filesystem::path folder = options->dataDir.empty()
                                           ? engine::SettingsStore::DefaultFolder()
                                           : std::filesystem::path(options->dataDir);
  engine::World world;
  game::LoadingScene::Config loading;
  loading.analyticsFile = folder / game::LoadingScene::kAnalyticsFileName;
  loading.analyticsToLog = options->logAnalytics;
  game::LoadingScene::Register(world, loading);
  game::GamePlayScene::Config scene;
  scene.loadLevel = options->level;
  game::GamePlayScene::Register(world, scene);
  if (!world.HasScene(options->scene)) {
    std::fprintf(stderr, "runner: unknown scene '%s'\n%s", options->scene.c_str(),
                 game::RunnerOptions::Usage().c_str());
    return 2;
  }
  if (!options->inputScript.empty()) {
    std::string why;
    if (!world.GetSystem<game::InputScript>().LoadFile(options->inputScript, why)) {
      std::fprintf(stderr, "runner: %s\n", why.c_str());
      return 2;
    }
  }
  if (!options->panel.empty() && !world.HasTemplate("UI/" + options->panel)) {
    std::fprintf(stderr, "runner: no panel '%s' in this scene\n%s", options->panel.c_str(),
                 game::RunnerOptions::Usage().c_str());
    return 2;
  }
  if (!options->trace.empty() && !std::ofstream(options->trace, std::ios::app)) {
    std::fprintf(stderr, "runner: cannot write the trace '%s': %s\n", options->trace.c_str(),
                 std::strerror(errno));
    return 2;
  }
  // Every option has been checked: only now is the settings folder touched.
  engine::SettingsStore store(folder / "settings.json");
  engine::SettingsStore::Install(&store);

  std::unique_ptr<game::TraceRecorder> trace;
  if (!options->trace.empty()) {
    trace = std::make_unique<game::TraceRecorder>(options->trace, world, store);
    if (!trace->ok()) {
      std::fprintf(stderr, "runner: cannot write the trace '%s'\n", options->trace.c_str());
      return 1;
    }
  }
  if (options->quality >= 0)
    world.GetSystem<engine::QualitySettings>().ForceLevel(options->quality);
  // The loading scene writes the first-play defaults; what the command line sets comes after
  // them. A run that starts elsewhere writes them here.
  if (options->scene == game::LoadingScene::kName) {
    game::GameManager::afterFirstPlayData = [&options, &store] { options->ApplySettings(store); };
  } else {
    game::SetFirstPlayData(store);
    options->ApplySettings(store);
  }
  // From here on a frame's saves are written by a thread of their own, so no frame waits on disk.
  store.StartBackgroundWrites();
  world.GetSystem<engine::SettingsFrameWrites>();
  if (options->autoplay) {
    world.GetSystem<game::AutoPlayer>().SetReactionDelay(options->reactionMs / 1000.0);
    world.GetSystem<game::AutoPlayer>().SetTakesVideos(!options->noVideo);
    world.GetSystem<game::AutoPlayer>().SetWatchReplays(options->watchReplay);
  } else if (options->watchReplay) {
    world.GetSystem<ReplayOpener>();
  }

  if (!options->panel.empty()) world.GetSystem<PanelOpener>().panel = "UI/" + options->panel;

  int status = 0;
  const bool wantsPicture = !options->screenshot.empty();
  if (options->headless && !wantsPicture) {
    if (const auto& a = options->safeArea) {
      engine::Device::Current().SetSafeInsets(glm::vec4((*a)[0], (*a)[1], (*a)[2], (*a)[3]));
    }
    world.LoadSceneNow(options->scene);
    engine::FrameClock clock = engine::FrameClock::Fixed(1.0f / 60.0f);
    const int frames = options->frames < 0 ? 60 : options->frames;
    engine::FrameStats stats;
    engine::SlowestFrames slowest;
    for (int i = 0; i < frames; ++i) {
      const double start = Seconds();
      world.Frame(clock.Next());
      const double spent = Seconds() - start;
      stats.Add(spent);
      slowest.Add(engine::Time::frameCount, spent, spent);
    }
    if (options->stats) PrintStats(stats, world, 0, slowest);
  } else {
    engine::App::Config config;
    config.title = "Lane Blade";
    config.icon = game::content::BuildWindowIcon(64);
    config.offscreen = options->headless;
    if (const auto& a = options->safeArea) {
      config.safeInsets = glm::vec4((*a)[0], (*a)[1], (*a)[2], (*a)[3]);
    }
    if (options->windowWidth > 0) config.windowSize = {options->windowWidth, options->windowHeight};
    if (options->headless) config.fixedStep = 1.0f / 60.0f;
    config.showStats = options->overlay;
    engine::App app(config);
    // Sound only where a player can hear it; headless runs keep the silent recorder.
    if (!options->headless) {
      world.GetSystem<engine::AudioSystem>().SetBackend(engine::MixerAudioBackend::Open());
    }
    // The surface opens first, so the quality check hears what the graphics driver reports.
    if (!app.Open(world)) {
      if (app.noDisplay()) {
        std::fprintf(stderr,
                     "runner: no display, so no window can open (neither DISPLAY nor "
                     "WAYLAND_DISPLAY leads to one); --headless plays without a window\n");
      } else {
        std::fprintf(stderr, "runner: no window or OpenGL ES 3 context\n");
      }
      status = 1;
    } else {
      world.LoadSceneNow(options->scene);
      int frames = options->frames;
      if (options->headless && frames < 0) frames = 60;
      app.Run(world, frames, wantsPicture && frames > 0);
      engine::PixelImage shot = app.lastFrame();
      if (options->safeArea) PaintNotch(shot, *options->safeArea);
      if (wantsPicture && !shot.WritePng(options->screenshot)) status = 1;
      if (options->stats) {
        const int drawCalls = app.renderer() != nullptr ? app.renderer()->stats().drawCalls : 0;
        PrintStats(app.frameStats(), world, drawCalls, app.slowestFrames(), &app.worldStats(),
                   &app.swapStats(), &app.renderStats());
      }
    }
  }

  game::GameManager::afterFirstPlayData = nullptr;
  if (trace) {
    std::string why;
    if (!trace->Finish(why)) {
      std::fprintf(stderr, "runner: the trace '%s' was not written whole: %s\n",
                   options->trace.c_str(), why.c_str());
      if (status == 0) status = 1;
    }
  }
  store.Finish();
  engine::SettingsStore::Install(nullptr);
  // Progress that did not reach the disk is a failed run; the log has said why once already.
  if (!store.lastWriteError().empty() && status == 0) status = 1;
  return status;
}
