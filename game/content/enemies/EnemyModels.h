#pragma once

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game::content {

struct SharedMeshes;

// Names of the animated parts of the enemy models. The bipeds use all but the quadruped's legs;
// the boar has four legs; the bomb a body, a fuse and two feet.
struct EnemyRig {
  static constexpr const char* kPose = "Pose";  // everything, pivoting at the feet
  static constexpr const char* kTorso = "Torso";
  static constexpr const char* kHead = "Head";
  static constexpr const char* kArmL = "ArmL";
  static constexpr const char* kArmR = "ArmR";
  static constexpr const char* kLegL = "LegL";
  static constexpr const char* kLegR = "LegR";
  static constexpr const char* kLegBL = "LegBL";  // the boar's hind legs
  static constexpr const char* kLegBR = "LegBR";
  static constexpr const char* kFuse = "Fuse";
};

// Each builds its figure under `model`, feet at its origin, facing +z. Colours and outlines tell
// the kinds apart at a glance: a green goblin with a club, a knight behind a red shield, a brown
// boar, a purple horned imp, a big blue troll with a hammer, and a round black bomb.
void BuildGoblin(engine::World& w, const SharedMeshes& m, engine::SceneObject& model);
void BuildKnight(engine::World& w, const SharedMeshes& m, engine::SceneObject& model);
void BuildBoar(engine::World& w, const SharedMeshes& m, engine::SceneObject& model);
void BuildImp(engine::World& w, const SharedMeshes& m, engine::SceneObject& model);
void BuildTroll(engine::World& w, const SharedMeshes& m, engine::SceneObject& model);
void BuildBomb(engine::World& w, const SharedMeshes& m, engine::SceneObject& model);

}  // namespace game::content
