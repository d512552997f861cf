/*
 * Times two engine paths: posting an event to several listeners, and a frame over many updating
 * behaviours. Each benchmark builds its world before the timed loop, so only the post or the frame
 * is measured.
 */
#include <any>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "game/shell/EventDispatcher.h"

namespace {

class Poster : public engine::Behaviour {};

class Ticker : public engine::Behaviour {
 public:
  void Update() override { value += 1.0f; }
  float value = 0.0f;
};

void BM_PostEventToThreeListeners(benchmark::State& state) {
  engine::World world;
  Poster& poster = world.CreateObject("poster").AddBehaviour<Poster>();
  float total = 0.0f;
  for (int i = 0; i < 3; ++i) {
    game::EventDispatcherExtension::RegisterListener(
        poster, game::EventID::AttackBoss,
        game::EventCallback(poster, [&total](engine::Behaviour*, const std::any& arg) {
          // The cast must name the exact type posted: 1.5f matches, while a plain 1.5 would arrive
          // as a double and throw std::bad_any_cast.
          total += std::any_cast<float>(arg);
        }));
  }
  for (auto _ : state) {
    game::EventDispatcherExtension::PostEvent(poster, game::EventID::AttackBoss, 1.5f);
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PostEventToThreeListeners);

void BM_FrameOf1000UpdatingBehaviours(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateObject("ticker").AddBehaviour<Ticker>();
  world.Frame(1.0f / 60.0f);  // runs Start
  for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf1000UpdatingBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
