#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/AssetFiles.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/LevelLoader.h"
#include "game/content/level/LevelRoute.h"
#include "game/content/level/LevelValidator.h"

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

namespace {

// The placement checks on a level with many overlapping obstacles in one lane (far more than a
// file may hold): the overlap sweep grows as n log n, so 39,000 take milliseconds, not seconds.
void BM_ValidateManyObstacles(benchmark::State& state) {
  std::optional<game::LevelData> level = game::ParseLevel(ReadAll(1), "level1.json").level;
  if (!level) {
    state.SkipWithError("level 1 does not load");
    return;
  }
  level->obstacles.clear();
  for (int i = 0; i < state.range(0); ++i) {
    game::ObstacleData obstacle;
    obstacle.lanes = {i % 3 - 1};
    obstacle.z = {20.0f + 0.001f * static_cast<float>(i), 21.0f + 0.001f * static_cast<float>(i)};
    level->obstacles.push_back(obstacle);
  }
  for (auto _ : state) benchmark::DoNotOptimize(game::ValidateLevel(*level));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValidateManyObstacles)
    ->RangeMultiplier(4)
    ->Range(400, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
