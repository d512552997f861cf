#include "game/content/enemies/EnemyTemplates.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/ContentKit.h"
#include "game/content/enemies/EnemyAnimations.h"
#include "game/content/enemies/EnemyModels.h"
#include "game/content/level/RoadMetrics.h"
#include "game/enemies/Enemy1.h"
#include "game/enemies/Enemy2.h"
#include "game/enemies/Enemy3.h"
#include "game/enemies/Enemy4.h"
#include "game/enemies/Enemy5.h"
#include "game/enemies/Enemy6.h"
#include "game/enemies/EnemyAnimationEvent.h"
#include "game/enemies/EnemyBodyCollider.h"
#include "game/enemies/EnemyDetectCollider.h"
#include "game/enemies/EnemyRangeCollider.h"
#include "game/enemies/LevelManager.h"
#include "game/shell/KeyTag.h"

namespace game::content {
namespace {

using engine::SceneObject;
using engine::World;

constexpr float kZoneBottom = 0.1f;  // zones stay clear of the road they stand on
constexpr float kZoneHeight = 2.2f;
// Runners wake when the hero is this far ahead of them, in any lane. A zone this size meets many
// coins and obstacles every step, so the kinds that stand do without.
constexpr float kDetectDepth = 16.0f;
constexpr float kDetectWidth = 7.5f;  // the whole road from any lane
// Range zones cover the enemy's own lane only: a hero passing in the next lane is not attacked.
constexpr float kRangeWidth = 1.3f;

struct Kind {
  const char* id;
  EnemyBody body;
  void (*build)(World&, const SharedMeshes&, SceneObject&);
  glm::vec3 size;  // the solid body, feet on the road
  float range;     // how far ahead of it the attack starts
  float runSpeed;  // 0 for the kinds that stand
};

// The bomb bursts just as a hero that has not struck it reaches it.
constexpr float kBombRange =
    0.4f + RoadMetrics::kBodyHalfDepth + RoadMetrics::kRunSpeed * kBombBurstTime;

const Kind kKinds[] = {
    {"Enemy1", EnemyBody::Goblin, BuildGoblin, {0.7f, 1.05f, 0.7f}, 3.4f, 0.0f},
    {"Enemy2", EnemyBody::Knight, BuildKnight, {0.75f, 1.5f, 0.7f}, 3.4f, 0.0f},
    {"Enemy3", EnemyBody::Boar, BuildBoar, {0.7f, 0.95f, 1.0f}, 3.0f, 5.0f},
    {"Enemy4", EnemyBody::Imp, BuildImp, {0.6f, 1.3f, 0.6f}, 3.0f, 4.0f},
    {"Enemy5", EnemyBody::Troll, BuildTroll, {0.9f, 1.8f, 0.8f}, 3.6f, 0.0f},
    {"Enemy6", EnemyBody::Bomb, BuildBomb, {0.8f, 1.0f, 0.8f}, kBombRange, 0.0f},
};

Enemy& AddVariant(SceneObject& root, const Kind& kind) {
  switch (kind.body) {
    case EnemyBody::Goblin:
      return root.AddBehaviour<Enemy1>();
    case EnemyBody::Knight:
      return root.AddBehaviour<Enemy2>();
    case EnemyBody::Boar: {
      auto& runner = root.AddBehaviour<Enemy3>();
      runner.sidewaysSpeed = kind.runSpeed;
      return runner;
    }
    case EnemyBody::Imp: {
      auto& runner = root.AddBehaviour<Enemy4>();
      runner.sidewaysSpeed = kind.runSpeed;
      return runner;
    }
    case EnemyBody::Troll:
      return root.AddBehaviour<Enemy5>();
    case EnemyBody::Bomb:
      break;
  }
  return root.AddBehaviour<Enemy6>();
}

engine::BoxCollider& Box(SceneObject& object, const glm::vec3& size, const glm::vec3& center,
                         bool trigger) {
  auto& box = object.AddBehaviour<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  box.SetTrigger(trigger);
  return box;
}

// A zone in front of the enemy (toward the oncoming hero, -z).
engine::BoxCollider& Zone(World& w, SceneObject& root, const char* name, float width, float depth) {
  SceneObject& zone = Node(w, name, &root);
  return Box(zone, {width, kZoneHeight, depth},
             {0, kZoneBottom + kZoneHeight * 0.5f, -depth * 0.5f}, true);
}

// Fire and smoke in one burst.
void BuildExplosion(World& w, SceneObject& root, Enemy6& bomb) {
  SceneObject& object = Node(w, "Explosion", &root, {0, 0.55f, 0});
  engine::ParticleSystem& blast =
      Burst(object, 70, {1.0f, 0.78f, 0.22f, 1}, {0.32f, 0.26f, 0.24f, 0.9f}, false);
  blast.shape = engine::ParticleShape::Sphere;
  blast.shapeRadius = 0.35f;
  blast.startSpeed = {2.5f, 6.5f};
  blast.startLifetime = {0.3f, 0.7f};
  blast.startSize = {0.25f, 0.6f};
  blast.drag = 3.5f;
  blast.gravityModifier = -0.05f;
  blast.sizeOverLifetime = engine::FloatCurve::Line(1.0f, 1.8f);
  bomb.particleExplosion.Reset(&blast);
}

SceneObject* BuildEnemy(World& w, const Kind& kind, const SharedMeshes& meshes,
                        const std::shared_ptr<const engine::AnimatorController>& controller) {
  SceneObject& root = w.CreateObject(kind.id);
  root.SetTag(KeyTag::Enemy);
  // The body sleeps (switched off, kinematic) until a knock-away needs it: the enemy stands where
  // it is put, runners are moved by hand, the hero running into it does not shove it along, and
  // its colliders stay cheap static ones meanwhile.
  auto& body = root.AddBehaviour<engine::Rigidbody>();
  body.SetKinematic(true);
  body.SetConstraints(engine::kFreezeRotation);
  body.SetEnabled(false);
  Enemy& enemy = AddVariant(root, kind);
  // Body and zones stop short of the road: no contact to work out with it every step.
  const glm::vec3 size = kind.size - glm::vec3(0.0f, kZoneBottom, 0.0f);
  const glm::vec3 center(0.0f, kZoneBottom + size.y * 0.5f, 0.0f);
  enemy.colliderEnemy.Reset(&Box(root, size, center, false));

  // What the hero's forward sensor sees: a trigger tagged "Enemy" on a direct child.
  SceneObject& hitbox = Node(w, "Hitbox", &root);
  hitbox.SetTag(KeyTag::Enemy);
  Box(hitbox, size, center, true);
  hitbox.AddBehaviour<EnemyBodyCollider>();

  // Only runners need to see the hero coming from afar; the others' detection zone is their range.
  const bool runs = kind.runSpeed > 0.0f;
  Zone(w, root, "Detect", runs ? kDetectWidth : kRangeWidth, runs ? kDetectDepth : kind.range)
      .gameObject()
      .AddBehaviour<EnemyDetectCollider>()
      .enemy.Reset(&enemy);
  Zone(w, root, "Range", kRangeWidth, kind.range)
      .gameObject()
      .AddBehaviour<EnemyRangeCollider>()
      .enemy.Reset(&enemy);

  // The figures face +z; the hero comes from -z.
  SceneObject& model = Node(w, "Model", &root, glm::vec3(0.0f), {0, 180, 0});
  auto& animator = model.AddBehaviour<engine::Animator>();
  animator.SetController(controller);
  animator.poseOnlyForLooks = true;  // body and zones are on the root, beside the model
  model.AddBehaviour<EnemyAnimationEvent>().enemy.Reset(&enemy);
  enemy.animatorEnemy.Reset(&animator);
  kind.build(w, meshes, model);

  if (auto* bomb = dynamic_cast<Enemy6*>(&enemy)) BuildExplosion(w, root, *bomb);
  return &root;
}

}  // namespace

void RegisterEnemyTemplates(World& world) {
  auto meshes = std::make_shared<const SharedMeshes>();
  for (const Kind& kind : kKinds) {
    auto controller = MakeEnemyController(kind.body);
    world.RegisterTemplate(LevelManager::EnemyTemplatePath(kind.id),
                           [&kind, meshes, controller](World& w) -> SceneObject* {
                             return BuildEnemy(w, kind, *meshes, controller);
                           });
  }
}

}  // namespace game::content
