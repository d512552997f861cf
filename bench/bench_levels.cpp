#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/AssetFiles.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/LevelLoader.h"
#include "game/content/level/LevelRoute.h"

namespace {

std::string ReadAll(int number) {
  return engine::AssetFiles::ReadText(game::ShippedLevelPath(number)).value_or("");
}

// The whole load the game does for a level: fields, placement, route and tutorial runs.
void BM_LoadLevel(benchmark::State& state) {
  const std::string text = ReadAll(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(game::ParseLevel(text, "level.json"));
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_ReadFieldsOnly(benchmark::State& state) {
  const std::string text = ReadAll(5);
  std::vector<game::LevelIssue> issues;
  for (auto _ : state) benchmark::DoNotOptimize(game::ReadLevelFields(text, issues));
}
BENCHMARK(BM_ReadFieldsOnly)->Unit(benchmark::kMicrosecond);

void BM_FindRoute(benchmark::State& state) {
  std::vector<game::LevelIssue> issues;
  const game::LevelData level = *game::ReadLevelFields(ReadAll(5), issues);
  for (auto _ : state) benchmark::DoNotOptimize(game::FindRoute(level));
}
BENCHMARK(BM_FindRoute)->Unit(benchmark::kMillisecond);

}  // namespace
