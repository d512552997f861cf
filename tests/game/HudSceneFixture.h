#pragma once

#include <string>

#include <gtest/gtest.h>

#include "common/ErrorLineGuard.h"
#include "common/SavedOnDisk.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/content/scenes/GamePlayScene.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/FirstPlayData.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/ui/UIGamePlay.h"

namespace game::testing {

// Takes the level's listeners with it the way the hero, its body sensor and the boss do: by
// event, whoever registered them.
class LevelListenerSweep : public engine::Behaviour {
 public:
  void OnDestroy() override {
    for (EventID id :
         {EventID::CanControl, EventID::Attack, EventID::JumpPlatform, EventID::OnHeroHit,
          EventID::TabToStart, EventID::BossHit, EventID::AttackBoss, EventID::TurnLeftBoss,
          EventID::TurnRightBoss, EventID::UpdateCoin, EventID::PlayerReady, EventID::Lose,
          EventID::Win, EventID::UpdateDataHero, EventID::OnFightBoss, EventID::BossHpPercent}) {
      EventDispatcherExtension::_RemoveEvent(*this, id);
    }
  }
};

// The gameplay scene, headless and silent, on a 1080 x 1920 window; by default with stand-in
// levels whose hero stands at the start of the road. An error line the test did not declare with
// `errorLines` fails it.
class HudSceneFixture : public ::testing::Test {
 protected:
  static constexpr int kLevels = 5;

  HudSceneFixture() {
    engine::SettingsStore::Install(&store);
    GameStatus::isChooseLevel = false;
    SetFirstPlayData(store);
    world.GetSystem<engine::Overlay2D>().screenSize = {1080.0f, 1920.0f};
  }
  ~HudSceneFixture() override {
    engine::Time::timeScale = 1.0f;
    GameStatus::isChooseLevel = false;
    engine::SettingsStore::Install(nullptr);
  }

  // Builds the scene and lets the first level arrive and take the camera.
  void Open(GamePlayScene::Config config = {}) {
    config.withAudio = false;
    GamePlayScene::Register(world, config);
    if (standInLevels) RegisterStandInLevels();
    world.LoadSceneNow(GamePlayScene::kName);
    StepSeconds(0.7f);
  }

  // A bare hero at the start of the road in place of each level, so nothing but the test
  // drives the camera and the HUD.
  void RegisterStandInLevels() {
    for (int level = 1; level <= kLevels; ++level) {
      world.RegisterTemplate(GamePlayManager::LevelTemplatePath(level), [level](engine::World& w) {
        engine::SceneObject& root = w.CreateObject("Level" + std::to_string(level));
        engine::SceneObject& hero = w.CreateObject("Hero", &root);
        hero.transform().SetLocalPosition({0.0f, 0.0f, 2.0f});
        hero.AddBehaviour<PlayerParrent>();
        hero.AddBehaviour<LevelListenerSweep>();
        return &root;
      });
    }
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  UIGamePlay& hud() { return *world.FindObjectOfType<UIGamePlay>(); }
  MainCamGamePlay& cam() { return *world.FindObjectOfType<MainCamGamePlay>(); }
  GamePlayManager& host() { return *GamePlayManager::instance; }
  void Post(EventID id, const std::any& argument = {}) {
    EventDispatcher::Instance()->PostEvent(id, nullptr, argument);
  }

  int CountUnderHud(const std::string& name) {
    int n = 0;
    for (const engine::Transform* child : hud().transform().children()) {
      if (child->gameObject().name() == name && !child->gameObject().isDestroying()) ++n;
    }
    return n;
  }

  // Window pixel of a canvas point given from the canvas centre, y up.
  glm::vec2 At(glm::vec2 fromCentre) {
    const engine::Canvas& canvas = *hud().GetBehaviour<engine::Canvas>();
    return canvas.CanvasToWindow(canvas.size() * 0.5f + fromCentre);
  }
  glm::vec2 CentreOf(const engine::SceneObject& object) {
    const engine::RectState state = engine::LayoutOf(object);
    return state.ToWindow((state.min + state.max) * 0.5f);
  }
  void Pointer(engine::PointerPhase phase, glm::vec2 window, int id = 1) {
    world.GetSystem<engine::Input>().PushPointer({id, phase, window});
  }
  // A finger down and up on the object's centre, as a player taps it.
  void Tap(const engine::SceneObject& object) {
    const glm::vec2 at = CentreOf(object);
    Pointer(engine::PointerPhase::Down, at);
    Step();
    Pointer(engine::PointerPhase::Up, at);
    Step();
  }
  // A key pressed and let go, a frame each.
  void Press(engine::Key key) {
    world.GetSystem<engine::Input>().PushKey(key, true);
    Step();
    world.GetSystem<engine::Input>().PushKey(key, false);
    Step();
  }

  bool standInLevels = true;
  testing_support::ErrorLineGuard errorLines;  // before the world, so it sees the teardown too
  testing_support::SavedOnDisk saved;
  engine::SettingsStore& store = saved.store;
  engine::World world;
};

}  // namespace game::testing
