// The headless cost of one gameplay frame of level 1 with the hero running: behaviours, physics,
// tweens, the animator, particles and the surroundings; no rendering.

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
#include "game/hero/PlayerParrent.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeySave.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void BM_Level1Frame(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::LogCapture quiet;  // the enemy templates are not part of this scene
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
      host.loadLevel = 1;
      host.environment.Reset(&environment);
    }
    for (int i = 0; i < 3; ++i) world.Frame(kStep);
    game::GamePlayManager& host = *game::GamePlayManager::instance;
    game::PlayerParrent& hero = *host.playerParrent;
    game::EventDispatcherExtension::PostEvent(host, game::EventID::PlayerReady);
    // The left lane of level 1 is free up to z 61: run it over and over, past its coins.
    auto restart = [&hero] {
      hero.transform().SetPosition(
          {game::RoadMetrics::LaneX(-1), game::content::HeroStandHeight(), 4.0f});
      hero.currentLocal = -1;
    };
    restart();
    for (auto _ : state) {
      world.Frame(kStep);
      if (hero.transform().position().z > 55.0f) restart();
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
    if (hero.isDie) state.SkipWithError("the hero died");
  }
  engine::SettingsStore::Install(nullptr);
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
