// 100 gold pick-ups in 100 frames, each saved and flushed as the game does. The reported time is
// the slowest of the 100 frames. Compare the settings file on disk (written by the store's thread)
// with a store in memory: the slowest frame should not grow. "disk, in the frame" is the store
// writing synchronously, for reference. The file lives in the current folder (a real disk, as on a
// phone), or in $BENCH_SETTINGS_DIR.

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsFrameWrites.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/GoldManager.h"

namespace {

enum Mode { kMemory, kDiskBackground, kDiskInFrame };

class Picker : public engine::Behaviour {
 public:
  void Update() override { game::GoldManager::AddGold(1); }
};

std::filesystem::path BenchFolder() {
  const char* dir = std::getenv("BENCH_SETTINGS_DIR");
  return std::filesystem::path(dir != nullptr && *dir != '\0' ? dir : ".") /
         ("bench-settings-" + std::to_string(::getpid()));
}

void BM_GoldPickups(benchmark::State& state) {
  const auto mode = static_cast<Mode>(state.range(0));
  const std::filesystem::path folder = BenchFolder();
  std::filesystem::remove_all(folder);
  {
    std::unique_ptr<engine::SettingsStore> store =
        mode == kMemory ? std::make_unique<engine::SettingsStore>()
                        : std::make_unique<engine::SettingsStore>(folder / "settings.json");
    // A save as big as a long-played one: a few dozen keys, a long level list.
    for (int i = 0; i < 40; ++i) store->SetInt("Key" + std::to_string(i), i);
    store->SetString("ListLevel", std::string(800, 'A'));
    store->Flush();
    if (mode == kDiskBackground) store->StartBackgroundWrites();
    engine::SettingsStore::Install(store.get());
    engine::World world;
    world.GetSystem<engine::SettingsFrameWrites>();
    world.CreateObject("Picker").AddBehaviour<Picker>();
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) {
      double slowest = 0.0;
      std::vector<double> all;
      for (int frame = 0; frame < 100; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame(1.0f / 60.0f);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, spent.count());
        all.push_back(spent.count());
      }
      std::sort(all.begin(), all.end());
      state.counters["median_us"] = all[50] * 1e6;
      state.counters["p90_us"] = all[90] * 1e6;
      state.SetIterationTime(slowest);
      store->Finish();  // between runs of 100 frames, not timed
    }
    if (store->GetInt("Gold") <= 0) state.SkipWithError("no gold was saved");
    engine::SettingsStore::Install(nullptr);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GoldPickups)
    ->ArgName("memory0_disk1_inframe2")
    ->Arg(kMemory)
    ->Arg(kDiskBackground)
    ->Arg(kDiskInFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

}  // namespace
