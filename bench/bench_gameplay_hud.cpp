#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/DrawList2D.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/FirstPlayData.h"
#include "game/shell/GamePlayManager.h"
#include "game/ui/UIGamePlay.h"

namespace {

// One headless frame of the gameplay scene's own part during the run: the HUD on the play screen
// with the boss bars up, the camera following a hero that runs down the road, and a coin pulse
// and a hit flash now and then. The level itself is a bare hero, so this is the scene's overhead.
void BM_GamePlaySceneRunFrame(benchmark::State& state) {
  engine::SettingsStore store;
  engine::SettingsStore::Install(&store);
  game::SetFirstPlayData(store);
  store.SetInt("IsDoneTutorial", 1);
  engine::World world;
  world.GetSystem<engine::Overlay2D>().screenSize = {1080, 1920};
  world.RegisterTemplate(game::GamePlayManager::LevelTemplatePath(1), [](engine::World& w) {
    engine::SceneObject& root = w.CreateObject("Level1");
    engine::SceneObject& hero = w.CreateObject("Hero", &root);
    hero.transform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    hero.AddBehaviour<game::PlayerParrent>();
    return &root;
  });
  game::GamePlayScene::Config config;
  config.withAudio = false;
  game::GamePlayScene::Register(world, config);
  world.LoadSceneNow(game::GamePlayScene::kName);
  for (int i = 0; i < 40; ++i) world.Frame(1.0f / 60.0f);
  world.FindObjectOfType<game::UIGamePlay>()->TabToStart();
  game::EventDispatcher& bus = *game::EventDispatcher::Instance();
  bus.PostEvent(game::EventID::ReadyCamera, nullptr);
  bus.PostEvent(game::EventID::OnFightBoss, nullptr);
  engine::Transform& hero = game::GamePlayManager::instance->playerParrent->transform();
  long frame = 0;
  for (auto _ : state) {
    hero.Translate({0.0f, 0.0f, 7.0f / 60.0f});
    if (frame % 30 == 0) bus.PostEvent(game::EventID::UpdateCoin, nullptr);
    if (frame % 90 == 0) bus.PostEvent(game::EventID::OnHeroHit, nullptr);
    world.Frame(1.0f / 60.0f);
    ++frame;
  }
  engine::SettingsStore::Install(nullptr);
}
BENCHMARK(BM_GamePlaySceneRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
