/*
 * Times the tween phase alone, and a whole world frame, over the same 500 running tweens. Each
 * benchmark builds a fresh World, fills it through StartTweens and then loops, so setup stays out
 * of the measured time. The float tweens capture the values vector by reference, so it must stay
 * alive and keep its size for as long as updates run.
 */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

constexpr int kTweens = 500;

// A mix of what a level runs: moves, turns, scales and UI values, eased, all in flight.
void StartTweens(World& world, std::vector<float>& values) {
  // Sized before any tween starts, because the float setters below write to slot i during later
  // updates.
  values.assign(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    Transform& t = world.CreateObject(std::to_string(i)).transform();
    switch (i % 5) {
      case 0:
        Tween::Move(t, {1, 2, 3}, 5.0f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        Tween::LocalMove(t, {3, 2, 1}, 5.0f).SetEase(Ease::OutQuart).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        Tween::LocalRotate(t, {0, 170, 0}, 5.0f).SetEase(Ease::Linear).SetLoops(-1);
        break;
      case 3:
        Tween::Scale(t, 1.3f, 5.0f).SetEase(Ease::OutBounce).SetLoops(-1, LoopType::Yoyo);
        break;
      default:
        Tween::Float(
            0.0f, 1.0f, 5.0f, [&values, i](float v) { values[i] = v; }, &t.gameObject())
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
        break;
    }
  }
}

void BM_TweenPhase500(benchmark::State& state) {
  Log::SetQuiet(true);
  World world;
  std::vector<float> values;
  StartTweens(world, values);
  // One full frame runs first, so first-frame work falls outside the measurement; the loop then
  // calls OnTweens with no frame around it.
  world.Frame(1.0f / 60.0f);
  TweenSystem& tweens = world.GetSystem<TweenSystem>();
  for (auto _ : state) {
    tweens.OnTweens();
    benchmark::DoNotOptimize(values.data());
  }
  // Printed beside the time, which shows whether all 500 were still counted at the end.
  state.counters["tweens"] = tweens.activeCount();
}
BENCHMARK(BM_TweenPhase500)->Unit(benchmark::kMicrosecond);

// The whole frame around the same tweens, for scale.
void BM_FrameWith500Tweens(benchmark::State& state) {
  Log::SetQuiet(true);
  World world;
  std::vector<float> values;
  StartTweens(world, values);
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_FrameWith500Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
