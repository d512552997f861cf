#include "game/content/scenes/GamePlayScene.h"

#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/CameraFollowRig.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/tween/TweenPath.h"
#include "game/audio/MusicManager.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/content/audio/AudioContent.h"
#include "game/content/hero/HeroTemplate.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/ui/GamePlayHud.h"
#include "game/content/ui/PanelContent.h"
#include "game/content/world/Surroundings.h"
#include "game/data/DataManager.h"
#include "game/services/AdsManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeySave.h"
#include "game/replay/PanelReplay.h"
#include "game/replay/ReplayRun.h"
#include "game/replay/RunLog.h"

namespace game::GamePlayScene {
namespace {

using engine::SceneObject;
using engine::World;

// Every level starts its hero here, in the centre lane.
constexpr glm::vec3 kHeroStart{0.0f, 0.0f, 2.0f};

void BuildSun(World& world) {
  SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles(glm::vec3(44.0f, 30.0f, 0.0f));
  engine::Light& light = sun.AddBehaviour<engine::Light>();
  light.color = glm::vec3(1.0f, 0.94f, 0.84f);
  light.intensity = 0.75f;
  light.ambientSky = glm::vec3(0.52f, 0.58f, 0.72f);
  light.ambientGround = glm::vec3(0.36f, 0.33f, 0.31f);
  light.shadowStrength = 0.7f;
  light.shadowDistance = 50.0f;
}

}  // namespace

MainCamGamePlay& BuildMainCamera(World& world) {
  SceneObject& object = world.CreateObject("Main Camera");
  object.SetTag("MainCamera");
  // The menu view: in front of the hero and to its right, looking back at it.
  const glm::vec3 menuView = kHeroStart + glm::vec3(2.4f, 2.2f, 6.2f);
  object.transform().SetPosition(menuView);
  // Already facing the hero: the look-at gets its target only once the hero is found, and the
  // first frames must show the view it settles on.
  const glm::vec3 hero = kHeroStart + glm::vec3(0.0f, content::HeroStandHeight(), 0.0f);
  object.transform().SetRotation(
      glm::quatLookAtLH(glm::normalize(hero - menuView), glm::vec3(0.0f, 1.0f, 0.0f)));

  engine::Camera& camera = object.AddBehaviour<engine::Camera>();
  camera.fieldOfView = 58.0f;
  camera.skyTop = glm::vec3(0.27f, 0.56f, 0.95f);
  camera.skyHorizon = glm::vec3(0.82f, 0.92f, 1.0f);
  camera.skyBottom = glm::vec3(0.70f, 0.84f, 0.95f);
  camera.fogStart = 30.0f;
  camera.fogEnd = 120.0f;

  engine::LookAtConstraint& look = object.AddBehaviour<engine::LookAtConstraint>();
  look.constraintActive = true;

  engine::CameraFollowRig& rig = object.AddBehaviour<engine::CameraFollowRig>();
  rig.axes = engine::FollowAxes::ZY;
  rig.horizontalFollowSmoothness = MainCamGamePlay::kRunSmoothness;
  rig.verticalFollowSmoothness = 0.3f;
  rig.SetEnabled(false);

  // Round the hero's right side to behind it; the last waypoint is where the rig takes over.
  engine::TweenPath& flight = object.AddBehaviour<engine::TweenPath>();
  const glm::vec2 behind = MainCamGamePlay::kRunOffset;
  flight.waypoints = {
      kHeroStart + glm::vec3(4.4f, 2.6f, 3.4f),         kHeroStart + glm::vec3(5.0f, 3.4f, -1.2f),
      kHeroStart + glm::vec3(3.6f, 4.5f, -5.2f),        kHeroStart + glm::vec3(1.4f, 5.5f, -8.0f),
      kHeroStart + glm::vec3(0.0f, behind.y, behind.x),
  };
  flight.pathType = engine::PathType::CatmullRom;
  flight.duration = 3.4f;
  flight.delay = 0.1f;
  flight.ease = engine::Ease::InOutSine;

  MainCamGamePlay& cam = object.AddBehaviour<MainCamGamePlay>();
  cam.lookAtConstraint = &look;
  cam.followRig = &rig;
  cam.flightPath = &flight;
  return cam;
}

void Build(World& world, const Config& config) {
  world.CreateObject("EventDispatcher").AddBehaviour<EventDispatcher>();

  DataManager& data = world.CreateObject("DataManager").AddBehaviour<DataManager>();
  data.LoadTables(config.tableFolder.empty() ? DataManager::ShippedTableFolder()
                                             : config.tableFolder);
  if (config.withAudio && !MusicManager::instance) BuildAudioManagers(world);
  // A replay beside the game shows no adverts.
  if (!AdsManager::instance && !world.isAside()) AdsManager::Create(world, config.advertService);

  BuildMainCamera(world);
  BuildSun(world);
  SceneObject& environment = content::BuildSurroundings(world);
  BuildGamePlayHud(world);

  GamePlayManager& host = world.CreateObject("GamePlayManager").AddBehaviour<GamePlayManager>();
  host.maxLevelNumber = CountShippedLevels();
  host.loadLevel = config.loadLevel;
  host.environment = &environment;
  host.copyOnStart = config.copyLevelOnStart;
  // The game's own run is logged, so a death can be replayed; a replay logs nothing.
  if (!world.isAside()) world.GetSystem<RunLog>();
}

void RegisterTemplates(World& world) {
  RegisterPanelTemplates(world);
  content::RegisterLevelTemplates(world);
}

void Register(World& world, Config config) {
  RegisterTemplates(world);
  // The level the scene will most likely copy first is checked while the loading scene runs
  // (about 3.4 s); from half a second on, so a run that ends at once spends nothing on it.
  PrefetchShippedLevel(config.loadLevel != 0
                           ? config.loadLevel
                           : engine::SettingsStore::Current().GetInt(KeySave::CurrentLevel, 1),
                       0.5);
  PanelReplay::OpenDoor();
  // A replay builds this scene again beside the game, for one level; a world made aside plays
  // into its own silent audio system.
  ReplayRun::SetSceneBuilder([config](World& w, int level, bool copyOnStart, bool withAudio) {
    Config replay = config;
    replay.loadLevel = level;
    replay.withAudio = withAudio;
    replay.advertService = nullptr;
    replay.copyLevelOnStart = copyOnStart;
    Register(w, replay);
    w.LoadSceneNow(kName);
  });
  world.RegisterScene(kName, [config = std::move(config)](World& w) { Build(w, config); });
}

}  // namespace game::GamePlayScene
