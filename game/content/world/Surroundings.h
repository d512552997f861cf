#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "game/content/level/LevelData.h"

namespace engine {
class World;
}

namespace game::content {

// The landscape around the road: banks, rolling hills, trees, rocks and a river below, in tiles
// laid out along +z. The level host moves this object along with the hero; the tiles are put back
// at fixed world places around it (wrapping from behind to ahead), so the land stays still under
// the camera while costing only a few draws. When a new level is copied in, the land is rebuilt
// from that level's theme and seed.
class Surroundings : public engine::Behaviour {
 public:
  static constexpr float kTileLength = 40.0f;
  static constexpr int kTileCount = 6;
  static constexpr float kBehind = 40.0f;  // land kept behind the reference point
  static constexpr float kWaterY = -2.3f;

  LandscapeData landscape;

  void LateUpdate() override;

  // Builds the tiles for `data` (the level's theme and seed): the one under the reference point
  // now, the others nearest first over the next frames, so a level's build frame stays short.
  void Rebuild(const LandscapeData& data);
  static constexpr int kTilesPerFrame = 1;
  int tileCount() const { return static_cast<int>(tiles_.size()); }
  int tilesBuilt() const;

  // Ground height of the pattern at (x, z); z wraps every kTileCount * kTileLength.
  static float GroundHeight(const LandscapeData& data, float x, float z);

 private:
  bool FollowLevel();  // true when it rebuilt the land
  void PlaceTiles();
  void BuildTiles(int count);
  float TileZ(int index) const;

  std::vector<engine::Ref<engine::SceneObject>> tiles_;
  engine::Ref<engine::SceneObject> level_;
  bool built_ = false;
  std::vector<int> toBuild_;  // tile indices still to build, the next one last
  engine::MaterialPtr material_;
};

// The scene's surroundings object, ready to hand to GamePlayManager::environment.
engine::SceneObject& BuildSurroundings(engine::World& world);

}  // namespace game::content
