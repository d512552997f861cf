// The headless cost of one gameplay frame with the hero running: behaviours, physics, tweens, the
// animators, particles and the surroundings; no rendering. Level 1, and level 5 with all its 17
// enemies standing on the road (the hero runs a stretch short of the first of them).

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchPad.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/RoadMetrics.h"
#include "game/content/world/Surroundings.h"
#include "game/data/DataManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LevelManager.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeySave.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The hero runs `lane` from z 4 to `to` over and over.
void LevelFrame(benchmark::State& state, int level, int lane, float to) {
  engine::Log::SetQuiet(true);
  engine::LogCapture quiet;
  engine::SettingsStore store;
  engine::SettingsStore::Install(&store);
  store.SetInt(game::KeySave::IsDoneTutorial, 1);
  {
    engine::World world;
    {
      engine::World::BuildScope scope(world);
      world.CreateObject("TouchArea").AddBehaviour<engine::TouchPad>();
      world.CreateObject("DataManager").AddBehaviour<game::DataManager>().LoadTables();
      engine::SceneObject& cam = world.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddBehaviour<engine::Camera>();
      cam.AddBehaviour<game::MainCamGamePlay>();
      game::content::RegisterLevelTemplates(world);
      engine::SceneObject& environment = game::content::BuildSurroundings(world);
      auto& host = world.CreateObject("GamePlayManager").AddBehaviour<game::GamePlayManager>();
      host.maxLevelNumber = game::CountShippedLevels();
      host.loadLevel = level;
      host.environment.Reset(&environment);
    }
    for (int i = 0; i < 3; ++i) world.Frame(kStep);
    game::GamePlayManager& host = *game::GamePlayManager::instance;
    game::PlayerParrent& hero = *host.playerParrent;
    game::EventDispatcherExtension::PostEvent(host, game::EventID::PlayerReady);
    auto restart = [&hero, lane] {
      hero.transform().SetPosition(
          {game::RoadMetrics::LaneX(lane), game::content::HeroStandHeight(), 4.0f});
      hero.currentLocal = lane;
    };
    restart();
    // The enemies come a second of real time after the level.
    for (int i = 0; i < 70; ++i) world.Frame(kStep);
    restart();
    for (auto _ : state) {
      world.Frame(kStep);
      if (hero.transform().position().z > to) restart();
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
    const game::LevelManager* spawner = host.g->GetBehaviourInChildren<game::LevelManager>();
    int alive = 0;
    for (const auto& enemy : spawner->enemies) alive += enemy && !enemy->isDie ? 1 : 0;
    state.counters["enemies"] = alive;
    if (hero.isDie) state.SkipWithError("the hero died");
  }
  engine::SettingsStore::Install(nullptr);
}

// Level 1's left lane is free up to z 61, past its coins.
void BM_Level1Frame(benchmark::State& state) {
  LevelFrame(state, 1, -1, 55.0f);
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Level 5's right lane is free up to its first barrier at z 22.5.
void BM_Level5Frame(benchmark::State& state) {
  LevelFrame(state, 5, 1, 19.0f);
}
BENCHMARK(BM_Level5Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
