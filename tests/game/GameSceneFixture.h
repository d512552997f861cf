#pragma once

// A headless gameplay scene for tests: the balance tables, the level host with the shipped level
// templates (and every template they copy) and the surroundings, the scene's main camera with its
// flight, and a touch pad whose swipes a test holds and lifts. Derive from it, or use it as a
// member. An error line the test did not declare with `errorLines` fails it.

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ErrorLineGuard.h"
#include "common/SavedOnDisk.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/TouchPad.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/content/world/Surroundings.h"
#include "game/data/DataManager.h"
#include "game/hero/Player.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/KeySave.h"

namespace game::testing {

// Feeds the touch pad every frame while a swipe is held. Created before the level, so it runs
// before the hero reads the axes.
class SwipeFeeder : public engine::Behaviour {
 public:
  engine::Ref<engine::TouchPad> pad;
  glm::vec2 held{0.0f};

  void Update() override {
    if (pad && (held.x != 0.0f || held.y != 0.0f)) pad->AddMovement(held);
  }
};

class GameScene {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  testing_support::ErrorLineGuard errorLines;  // first in, last out: it sees the teardown too
  testing_support::SavedOnDisk saved;
  engine::SettingsStore& store = saved.store;
  engine::FakeDevice device;
  engine::World world;
  GamePlayManager* manager = nullptr;
  DataManager* data = nullptr;
  MainCamGamePlay* camera = nullptr;
  engine::TouchPad* pad = nullptr;
  SwipeFeeder* feeder = nullptr;
  engine::SceneObject* environment = nullptr;
  std::vector<EventID> posted;
  std::vector<std::string> triggers;  // hero animator triggers set, in order

  GameScene() {
    engine::SettingsStore::Install(&store);
    engine::Device::Install(&device);
    GameStatus::isChooseLevel = false;
    EventDispatcher::SetPostObserver(
        [this](EventID id, engine::Behaviour*, const std::any&) { posted.push_back(id); });
    world.GetSystem<engine::AnimatorSystem>().parameterObserver =
        [this](const engine::AnimatorParameterSet& set) {
          if (set.kind == engine::AnimatorController::ParameterKind::Trigger && set.value) {
            triggers.emplace_back(set.parameter);
          }
        };
  }

  ~GameScene() {
    EventDispatcher::SetPostObserver(nullptr);
    engine::Device::Install(nullptr);
    engine::SettingsStore::Install(nullptr);
    engine::Time::timeScale = 1.0f;
  }

  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // Builds the scene with template `level` and runs the two frames after which the hero is found.
  // With `tutorialDone` the hero gets control as soon as it runs.
  void Open(int level = 1, bool tutorialDone = true) {
    if (tutorialDone) store.SetInt(KeySave::IsDoneTutorial, 1);
    store.SetInt(KeySave::CurrentLevel, level);
    {
      engine::World::BuildScope scope(world);
      engine::SceneObject& input = world.CreateObject("TouchArea");
      pad = &input.AddBehaviour<engine::TouchPad>();
      feeder = &input.AddBehaviour<SwipeFeeder>();
      feeder->pad.Reset(pad);

      engine::SceneObject& tables = world.CreateObject("DataManager");
      data = &tables.AddBehaviour<DataManager>();
      data->LoadTables();

      camera = &GamePlayScene::BuildMainCamera(world);

      GamePlayScene::RegisterTemplates(world);
      environment = &content::BuildSurroundings(world);
      engine::SceneObject& host = world.CreateObject("GamePlayManager");
      manager = &host.AddBehaviour<GamePlayManager>();
      manager->maxLevelNumber = CountShippedLevels();
      manager->environment.Reset(environment);
    }
    Step(3);
  }

  PlayerParrent* hero() const { return manager->playerParrent.get(); }
  Player* model() const { return hero() != nullptr ? hero()->player.get() : nullptr; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  // The run starts at once, as after a replay.
  void StartRunning() {
    EventDispatcherExtension::PostEvent(*manager, EventID::PlayerReady);
    Step();
  }

  // A swipe held on the touch pad (touch pad units per frame, y up), then the finger lifted.
  void Hold(float horizontal, float vertical) { feeder->held = {horizontal, vertical}; }
  void Lift() {
    feeder->held = glm::vec2(0.0f);
    EventDispatcherExtension::PostEvent(*manager, EventID::CanControl);
  }
  void Swipe(float horizontal, float vertical, int frames = 2) {
    Hold(horizontal, vertical);
    Step(frames);
    Lift();
    Step();
  }

  int Count(EventID id) const {
    return static_cast<int>(std::count(posted.begin(), posted.end(), id));
  }
  int CountTrigger(const std::string& name) const {
    return static_cast<int>(std::count(triggers.begin(), triggers.end(), name));
  }
};

}  // namespace game::testing
