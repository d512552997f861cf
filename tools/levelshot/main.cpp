// levelshot OUT.png [--level N] [--z Z] [--lane L] [--seconds S] [--size WxH]
//
// Builds a gameplay scene with level N (tutorial done), puts the hero at z Z in lane L, lets it
// run S seconds behind the follow camera's running framing and writes the last frame.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/CameraFollowRig.h"
#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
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

struct Options {
  std::string out;
  int level = 1;
  // Negative means the hero stays where the level put it, and `lane` is then ignored.
  float z = -1.0f;
  int lane = 0;
  float seconds = 1.0f;
  glm::ivec2 size{540, 960};
};

// Accepts options and the output name in any order. An option without its value falls through to
// the last branch and fails, as does a second plain name. Numbers aren't checked: atoi turns "abc"
// into level 0.
bool Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--level" && hasValue) {
      o.level = std::atoi(args[++i].c_str());
    } else if (a == "--z" && hasValue) {
      o.z = std::strtof(args[++i].c_str(), nullptr);
    } else if (a == "--lane" && hasValue) {
      o.lane = std::atoi(args[++i].c_str());
    } else if (a == "--seconds" && hasValue) {
      o.seconds = std::strtof(args[++i].c_str(), nullptr);
    } else if (a == "--size" && hasValue) {
      // Only the fields that match are written, so "800" changes the width and keeps the height at
      // 960.
      std::sscanf(args[++i].c_str(), "%dx%d", &o.size.x, &o.size.y);
    } else if (o.out.empty() && a.rfind("--", 0) != 0) {
      o.out = a;
    } else {
      return false;
    }
  }
  return !o.out.empty();
}

// Fills the world with what a level needs: data tables, camera with its follow rig, sun,
// templates, surroundings and the host. main later finds the host through its static instance and
// the rig by type.
void BuildScene(engine::World& world, const Options& o) {
  engine::World::BuildScope scope(world);
  world.CreateObject("DataManager").AddBehaviour<game::DataManager>().LoadTables();

  engine::SceneObject& cam = world.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0.0f, 6.0f, -9.0f});
  cam.transform().SetEulerAngles({11.0f, 0.0f, 0.0f});
  auto& camera = cam.AddBehaviour<engine::Camera>();
  camera.fieldOfView = 60.0f;
  cam.AddBehaviour<engine::CameraFollowRig>().horizontalFollowSmoothness = 0.2f;
  cam.AddBehaviour<game::MainCamGamePlay>();

  engine::SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({45.0f, 30.0f, 0.0f});
  auto& light = sun.AddBehaviour<engine::Light>();
  light.intensity = 0.75f;

  game::content::RegisterLevelTemplates(world);
  engine::SceneObject& environment = game::content::BuildSurroundings(world);
  auto& host = world.CreateObject("GamePlayManager").AddBehaviour<game::GamePlayManager>();
  host.maxLevelNumber = game::CountShippedLevels();
  host.loadLevel = o.level;
  host.environment.Reset(&environment);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: levelshot OUT.png [--level N] [--z Z] [--lane L] [--seconds S] "
                 "[--size WxH]\n");
    return 2;
  }
  engine::SettingsStore store;
  engine::SettingsStore::Install(&store);
  // Set before the scene is built, so the level starts with the tutorial already marked done.
  store.SetInt(game::KeySave::IsDoneTutorial, 1);

  // Declared after the store, so the world is destroyed first and the store outlives it.
  engine::World world;
  engine::App::Config config;
  config.offscreen = true;
  // The frame count below multiplies seconds by 60 to match this step; change both together.
  config.fixedStep = 1.0f / 60.0f;
  config.windowSize = o.size;
  engine::App app(config);
  if (!app.Open(world)) {
    std::fprintf(stderr, "levelshot: no OpenGL ES 3 context\n");
    return 1;
  }
  BuildScene(world, o);
  // Three frames run before the hero is looked up through the host, which may still have none, for
  // instance with a level number that doesn't load.
  app.Run(world, 3);

  game::GamePlayManager* host = game::GamePlayManager::instance.get();
  game::PlayerParrent* hero = host != nullptr ? host->playerParrent.get() : nullptr;
  if (hero == nullptr) {
    std::fprintf(stderr, "levelshot: level %d has no hero\n", o.level);
    return 1;
  }
  // Lane and position are set together, as the hero keeps its lane number apart from its x. With
  // --z 120 --lane 1 it stands at z 120, at the x of lane 1.
  if (o.z >= 0.0f) {
    hero->transform().SetPosition(
        {game::RoadMetrics::LaneX(o.lane), game::content::HeroStandHeight(), o.z});
    hero->currentLocal = o.lane;
  }
  auto* rig = world.FindObjectOfType<engine::CameraFollowRig>();
  rig->AddTarget(hero->gameObject(), 1.0f, 1.0f, 0.0f, {-9.0f, 6.0f});
  // Posted once the hero is placed and the camera has its target, so the run starts from the
  // requested spot.
  game::EventDispatcherExtension::PostEvent(*host, game::EventID::PlayerReady);
  // Adding 0.5 rounds to the nearest frame: 0.51 s gives 30.6, then 31.1, so 31 frames.
  const int frames = static_cast<int>(o.seconds * 60.0f + 0.5f);
  app.Run(world, frames, true);
  // The image is the last frame of the run above, and a failed write becomes exit code 1.
  const bool ok = app.lastFrame().WritePng(o.out);
  engine::SettingsStore::Install(nullptr);
  return ok ? 0 : 1;
}
