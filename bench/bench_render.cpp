#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/GlSurface.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/content/DemoScene.h"

// One frame of the demo scene (update, render, and waiting for the GPU to finish) at 1280 x 720
// offscreen, at quality level range(0).
static void BM_DemoFrame(benchmark::State& state) {
  engine::GlSurface surface;
  engine::GlSurface::Options options;
  options.size = glm::ivec2(1280, 720);
  options.hidden = true;
  if (!surface.Open(options)) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  {
    engine::World world;
    world.RegisterScene(game::DemoScene::kName, game::DemoScene::Build);
    world.LoadSceneNow(game::DemoScene::kName);
    world.GetSystem<engine::QualitySettings>().SetQualityLevel(static_cast<int>(state.range(0)));
    world.GetSystem<engine::Overlay2D>().screenSize = glm::vec2(surface.drawableSize());
    auto& renderer = world.GetSystem<engine::Renderer>();
    renderer.SetOutputSize(surface.drawableSize());
    for (int i = 0; i < 20; ++i) {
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
}
BENCHMARK(BM_DemoFrame)
    ->Arg(0)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
