#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class World;
}  // namespace engine

namespace game {

class AdvertService;
class MainCamGamePlay;

// The gameplay scene "GamePlay": the main camera with its follow rig, look-at and flight, the sun,
// the surroundings, the HUD with its panels and notice layer, the level host, the balance tables,
// the event bus and (unless an earlier scene carried them in) the music and sound managers and
// the advert adapter.
namespace GamePlayScene {

inline constexpr const char* kName = "GamePlay";

struct Config {
  int loadLevel = 0;                  // when not 0, every level load uses this template
  std::filesystem::path tableFolder;  // empty: the shipped tables
  bool withAudio = true;
  // The advert service behind the adapter made here; empty: the desktop stand-in.
  std::shared_ptr<AdvertService> advertService;
  // Off when a re-simulation of a restart makes the first level copy itself.
  bool copyLevelOnStart = true;
};

// Registers the scene (with the level and panel templates) under kName.
void Register(engine::World& world, Config config = {});
// Every object template the scene copies: levels, panels and what the levels copy.
void RegisterTemplates(engine::World& world);
void Build(engine::World& world, const Config& config);

// The camera's flight ends here, behind and above a hero standing at the level's start.
MainCamGamePlay& BuildMainCamera(engine::World& world);

}  // namespace GamePlayScene
}  // namespace game
