#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/app/GlSurface.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/Renderer.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/shell/FirstPlayData.h"
#include "game/shell/GameStatus.h"

// One frame of level 1 with its HUD (update, render, and waiting for the GPU to finish) at
// 540 x 960 offscreen (the phone-shaped window the goals are set at), at quality level range(0). The scene stands still before the start, so
// every repetition draws the same picture.
static void BM_GamePlayFrame(benchmark::State& state) {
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
  {
    engine::World world;
    world.GetSystem<engine::QualitySettings>().SetQualityLevel(static_cast<int>(state.range(0)));
    world.GetSystem<engine::Overlay2D>().screenSize = glm::vec2(surface.drawableSize());
    auto& renderer = world.GetSystem<engine::Renderer>();
    renderer.SetOutputSize(surface.drawableSize());
    game::GamePlayScene::Config config;
    config.loadLevel = 1;
    config.withAudio = false;
    game::GamePlayScene::Register(world, config);
    world.LoadSceneNow(game::GamePlayScene::kName);
    for (int i = 0; i < 90; ++i) {
      world.Frame(1.0f / 60.0f);
      glFinish();
    }
    for (auto _ : state) {
      world.Frame(1.0f / 60.0f);
      glFinish();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["meshes"] = renderer.stats().meshInstances;
  }
  engine::SettingsStore::Install(nullptr);
}
BENCHMARK(BM_GamePlayFrame)
    ->Arg(0)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
