// How a level's build grows with its road. Synthetic roads of 1, 2, 4 and 8 copies of level 5's
// stretch laid end to end (each copy brings 6 gaps, so 7 more road pieces, 43 obstacles, 37 gold
// runs, 6 jump points and 17 enemy points): the load's checks (placement and the route search),
// the builder with the first frame that wakes and starts what it made, and the spawner filling
// every enemy point. Twice the road should take twice the time; the big-O line says how it grew.

#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/SettingsStore.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/LevelLoader.h"
#include "game/content/level/LevelValidator.h"
#include "game/data/DataEnemies.h"
#include "game/data/DataManager.h"
#include "game/enemies/LevelManager.h"
#include "game/shell/KeySave.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kFrom = 20.0f;     // the copied stretch of level 5: past the start...
constexpr float kTo = 700.0f;      // ...up to the boss area
constexpr float kPeriod = 700.0f;  // one copy after another, with free road between

std::optional<game::LevelData> LevelFive() {
  const auto text = engine::AssetFiles::ReadText(game::ShippedLevelPath(5));
  if (!text) return std::nullopt;
  return game::ParseLevel(*text, "level5.json").level;
}

// Copies of the items that start inside the stretch, each copy `kPeriod` further on; `shift`
// moves one item by dz.
template <class T, class Start, class Shift>
std::vector<T> Tile(const std::vector<T>& items, int copies, Start start, Shift shift) {
  std::vector<T> out;
  for (int k = 0; k < copies; ++k) {
    for (T item : items) {
      if (start(item) < kFrom || start(item) >= kTo) continue;
      shift(item, kPeriod * static_cast<float>(k));
      out.push_back(item);
    }
  }
  return out;
}

// Level 5 with its stretch repeated `copies` times; the arena follows the last copy.
std::optional<game::LevelData> Road(int copies) {
  std::optional<game::LevelData> level = LevelFive();
  if (!level) return level;
  game::LevelData& l = *level;
  l.gaps = Tile(
      l.gaps, copies, [](const game::GapData& g) { return g.z.from; },
      [](game::GapData& g, float dz) {
        g.z = {g.z.from + dz, g.z.to + dz};
      });
  l.obstacles = Tile(
      l.obstacles, copies, [](const game::ObstacleData& o) { return o.z.from; },
      [](game::ObstacleData& o, float dz) {
        o.z = {o.z.from + dz, o.z.to + dz};
      });
  l.jumpPoints = Tile(
      l.jumpPoints, copies, [](const game::JumpPointData& j) { return j.z; },
      [](game::JumpPointData& j, float dz) {
        j.z += dz;
        j.land += dz;
        for (glm::vec3& p : j.path) p.z += dz;
      });
  l.gold = Tile(
      l.gold, copies, [](const game::GoldRunData& g) { return g.z; },
      [](game::GoldRunData& g, float dz) { g.z += dz; });
  l.enemyPoints = Tile(
      l.enemyPoints, copies, [](const game::EnemyPointData& e) { return e.z; },
      [](game::EnemyPointData& e, float dz) { e.z += dz; });
  l.tutorialZones.clear();
  const float shift = kPeriod * static_cast<float>(copies - 1);
  l.length += shift;
  l.boss.trigger += shift;
  l.boss.z += shift;
  l.boss.kind = 2;
  return level;
}

void Counters(benchmark::State& state, const game::LevelData& level) {
  state.counters["pieces"] = static_cast<double>(level.gaps.size() + 1);
  state.counters["obstacles"] = static_cast<double>(level.obstacles.size());
  state.SetComplexityN(static_cast<int64_t>(level.gaps.size() + 1));
}

void BM_RoadCheck(benchmark::State& state) {
  const std::optional<game::LevelData> level = Road(static_cast<int>(state.range(0)));
  if (!level || !game::ValidateLevel(*level).empty()) {
    state.SkipWithError("the synthetic road does not pass the level checks");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(game::ValidateLevel(*level));
  Counters(state, *level);
}
BENCHMARK(BM_RoadCheck)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A world with the tables and enemy templates a level build needs.
struct BuildWorld {
  engine::World world;
  game::DataManager* data = nullptr;
  BuildWorld() {
    engine::World::BuildScope scope(world);
    data = &world.CreateObject("DataManager").AddBehaviour<game::DataManager>();
    data->LoadTables();
    game::content::RegisterLevelTemplates(world);
  }
};

template <class Timed>
void RunBuild(benchmark::State& state, Timed timed) {
  engine::Log::SetQuiet(true);
  engine::LogCapture quiet;
  engine::SettingsStore store;
  engine::SettingsStore::Install(&store);
  store.SetInt(game::KeySave::CurrentLevel, 5);
  const std::optional<game::LevelData> level = Road(static_cast<int>(state.range(0)));
  if (!level) {
    state.SkipWithError("level 5 does not load");
    engine::SettingsStore::Install(nullptr);
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BuildWorld>();
    world->world.Frame(kStep);
    state.ResumeTiming();
    timed(state, world->world, *level);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  Counters(state, *level);
  engine::SettingsStore::Install(nullptr);
}

void BM_RoadBuild(benchmark::State& state) {
  RunBuild(state, [](benchmark::State&, engine::World& world, const game::LevelData& level) {
    benchmark::DoNotOptimize(game::content::BuildLevel(world, level));
    world.Frame(kStep);
  });
}
BENCHMARK(BM_RoadBuild)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Every point gets an enemy: the level's table rows are repeated to cover them.
void BM_RoadSpawn(benchmark::State& state) {
  RunBuild(state, [](benchmark::State& s, engine::World& world, const game::LevelData& level) {
    s.PauseTiming();
    engine::SceneObject* root = game::content::BuildLevel(world, level);
    world.Frame(kStep);
    auto* spawner = root->GetBehaviourInChildren<game::LevelManager>();
    auto& rows = spawner->dataEnemiesCurrentLevel->listdataEnemies;
    const auto one = rows;
    while (!one.empty() && rows.size() < spawner->enemyPoints.size())
      rows.insert(rows.end(), one.begin(), one.end());
    s.ResumeTiming();
    spawner->SpawnEnemies();
    world.Frame(kStep);
  });
}
BENCHMARK(BM_RoadSpawn)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
