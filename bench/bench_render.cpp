#include <cstdlib>
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/app/GlSurface.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/Renderer.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/runner/AutoPlayer.h"
#include "game/shell/FirstPlayData.h"
#include "game/shell/GameStatus.h"
#include "game/shell/KeySave.h"

namespace {

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Level 1 with its HUD at 540 x 960 offscreen (the phone-shaped window the goals are set at), at
// quality level `quality`. With `playFrames` > 0 the bot plays that many frames first and the
// time scale is then held at 0, so every repetition draws the same moment of a run (the HUD and
// the bot keep going on real time). Each iteration is one whole frame: update, render, and
// waiting for the GPU to finish. BENCH_RENDER_SHOTS=DIR writes each case's picture there.
void RunGamePlay(benchmark::State& state, int quality, int playFrames) {
  engine::GlSurface surface;
  engine::GlSurface::Options options;
  options.size = glm::ivec2(540, 960);
  options.hidden = true;
  if (!surface.Open(options)) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  engine::SettingsStore store;
  engine::SettingsStore::Install(&store);
  game::GameStatus::isChooseLevel = false;
  game::SetFirstPlayData(store);
  store.SetInt(game::KeySave::IsDoneTutorial, 1);
  {
    engine::World world;
    world.GetSystem<engine::QualitySettings>().SetQualityLevel(quality);
    world.GetSystem<engine::Overlay2D>().screenSize = glm::vec2(surface.drawableSize());
    if (playFrames > 0) world.GetSystem<game::AutoPlayer>();
    game::GamePlayScene::Config config;
    config.loadLevel = 1;
    config.withAudio = false;
    game::GamePlayScene::Register(world, config);
    world.LoadSceneNow(game::GamePlayScene::kName);
    // The way to the moment is played unseen: only the frames measured are drawn.
    for (int i = 0; i < playFrames; ++i) world.Frame(1.0f / 60.0f);
    // The bot's reading of the scene is not the game's work: it is put down for the frames drawn.
    if (playFrames > 0) world.GetSystem<game::AutoPlayer>().SetPlaying(false);
    auto& renderer = world.GetSystem<engine::Renderer>();
    renderer.SetOutputSize(surface.drawableSize());
    for (int i = 0; i < 90; ++i) {
      if (playFrames > 0) engine::Time::timeScale = 0.0f;
      world.Frame(1.0f / 60.0f);
      glFinish();
    }
    const bool hold = playFrames > 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
      if (hold) engine::Time::timeScale = 0.0f;
      world.Frame(1.0f / 60.0f);
      glFinish();
    }
    // The whole process's processor time, the driver's threads included: on a shared machine it
    // moves far less than the wall clock.
    state.counters["cpuMs"] = benchmark::Counter((ProcessCpuSeconds() - cpuStart) * 1e3 /
                                                 static_cast<double>(state.iterations()));
    if (const char* dir = std::getenv("BENCH_RENDER_SHOTS")) {
      const std::string path = std::string(dir) + "/q" + std::to_string(quality) + "-f" +
                               std::to_string(playFrames) + ".png";
      renderer.ReadPixels().WritePng(path);
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["meshes"] = renderer.stats().meshInstances;
    engine::Time::timeScale = 1.0f;
  }
  engine::SettingsStore::Install(nullptr);
}

// Before the start: the camera waits over the road and the scene stands still.
void BM_GamePlayFrame(benchmark::State& state) {
  RunGamePlay(state, static_cast<int>(state.range(0)), 0);
}

// A moment of a run: range(1) frames into the scene (1300: the road with enemies ahead; 3600:
// the boss fight).
void BM_GamePlayRun(benchmark::State& state) {
  RunGamePlay(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// Five repetitions for figures; one when the benchmarks only run as a crash check
// (scripts/smoke-bench sets BENCH_SMOKE), where every case still runs.
int Repeats() {
  return std::getenv("BENCH_SMOKE") != nullptr ? 1 : 5;
}

}  // namespace

BENCHMARK(BM_GamePlayFrame)
    ->Arg(0)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repeats())
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_GamePlayRun)
    ->ArgsProduct({{0, 3, 6}, {1300, 3600}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repeats())
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
