#include "game/content/bosses/BossArena.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "game/bosses/AttackSector.h"
#include "game/bosses/Boss1.h"
#include "game/bosses/Boss2.h"
#include "game/bosses/Boss3.h"
#include "game/bosses/BossAnimEvent.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/ColliderBossArea.h"
#include "game/bosses/Sector.h"
#include "game/bosses/SectorCollider.h"
#include "game/content/ContentKit.h"
#include "game/content/bosses/BossAnimations.h"
#include "game/content/bosses/BossModels.h"

namespace game::content {
namespace {

using engine::Mesh;
using engine::MeshPtr;
using engine::SceneObject;
using engine::World;
namespace P = engine::Primitives;
using L = BossArenaLook;

constexpr float kPiece = AttackSector::kPieceAngle;
constexpr float kWallZ = 0.8f;  // past the trigger, at the arena's edge

// White and unlit, so the colours baked into the meshes show as they are, whatever the scene's
// lighting.
engine::MaterialPtr Unlit() {
  engine::MaterialPtr m = engine::Material::Make(glm::vec4(1.0f));
  m->unlit = true;
  return m;
}

// A strip along the piece's side edge at `yaw` degrees from its centre line.
void AddEdge(Mesh& mesh, float yaw, float width, const glm::vec4& color) {
  const float length = L::kSectorRadius - L::kInnerRadius;
  // The transforms apply in reverse order of writing: the box is scaled, pushed out along z so
  // that it spans inner to outer radius, and only then swung to `yaw`. Rotating first would shift
  // every strip along the centre line.
  glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0));
  m = glm::translate(m, {0.0f, 0.0f, L::kInnerRadius + length * 0.5f});
  m = glm::scale(m, {width, 0.01f, length});
  mesh.Append(*P::Box(), m, color);
}

// The empty piece reads as a dark slab with a bright rim, the fill as a bright slab with a dark
// leading edge, so floor, empty and filling differ in brightness and outline, not in hue alone.
// Made once per registration and shared by every copy.
struct SectorLook {
  MeshPtr base;
  MeshPtr fill;
  engine::MaterialPtr material;
};

SectorLook MakeSectorLook() {
  SectorLook look;
  look.base = [] {
    auto mesh = std::make_shared<Mesh>();
    mesh->Append(
        *P::Sector(kPiece, L::kSectorRadius, L::kInnerRadius, 96, 0.0f, {0.20f, 0.04f, 0.07f, 1}),
        glm::mat4(1.0f));
    const glm::vec4 rim(0.98f, 0.96f, 0.90f, 1);
    mesh->Append(*P::Sector(kPiece, L::kSectorRadius, L::kSectorRadius - 0.3f, 96, 0.0f, rim),
                 glm::translate(glm::mat4(1.0f), {0, 0.012f, 0}));
    // A near-black band inside the white rim: white beside black reads as the edge in grey on
    // a light road, a dark floor and snow alike, and is wide enough to see round the feet.
    mesh->Append(*P::Sector(kPiece, L::kSectorRadius - 0.3f, L::kSectorRadius - 0.7f, 96, 0.0f,
                            {0.04f, 0.03f, 0.05f, 1}),
                 glm::translate(glm::mat4(1.0f), {0, 0.012f, 0}));
    for (float side : {-1.0f, 1.0f}) {
      AddEdge(*mesh, side * (kPiece * 0.5f - 0.35f), 0.09f, rim);
    }
    mesh->RecalculateBounds();
    return mesh;
  }();
  look.fill = [] {
    auto mesh = std::make_shared<Mesh>();
    // Orange-red: in grey a middle tone, darker than the sand road, lighter than the empty slab.
    mesh->Append(*P::Sector(kPiece * 0.97f, L::kSectorRadius - 0.3f, L::kInnerRadius, 96, 0.0f,
                            {1.0f, 0.45f, 0.16f, 1}),
                 glm::mat4(1.0f));
    mesh->Append(*P::Sector(kPiece * 0.97f, L::kSectorRadius - 0.3f, L::kSectorRadius - 0.75f, 96,
                            0.0f, {0.30f, 0.02f, 0.04f, 1}),
                 glm::translate(glm::mat4(1.0f), {0, 0.004f, 0}));
    mesh->RecalculateBounds();
    return mesh;
  }();
  look.material = Unlit();
  return look;
}

SceneObject* BuildSectorUnit(World& w, const SectorLook& look) {
  SceneObject& unit = w.CreateObject("SectorUnit");
  auto& sector = unit.AddBehaviour<Sector>();
  // Child 0 is the fill; it sits above the slab and grows from the boss outwards.
  Part(w, "Fill", look.fill, look.material, {0, 0.06f, 0}, glm::vec3(0.0f), &unit);
  // The slab's rim ends up at 0.03 + 0.012 = 0.042, still below the fill at 0.06. Keep that gap
  // when changing either height.
  Part(w, "Slab", look.base, look.material, {0, 0.03f, 0}, glm::vec3(1.0f), &unit);
  auto& collider = unit.AddBehaviour<engine::ConvexCollider>();
  // Uses the same angle and radii as the slab, so the area that detects the hero matches the area
  // drawn.
  collider.SetPoints(
      engine::ConvexCollider::SectorPoints(kPiece, L::kSectorRadius, 0.8f, L::kInnerRadius, 4));
  collider.SetCenter({0, -0.2f, 0});
  collider.SetTrigger(true);
  unit.AddBehaviour<SectorCollider>().sector.Reset(&sector);
  unit.SetActive(false);
  return &unit;
}

engine::ParticleSystem& Effect(World& w, SceneObject& parent, const char* name, const glm::vec3& at,
                               int count, const glm::vec4& a, const glm::vec4& b, bool additive) {
  return Burst(Node(w, name, &parent, at), count, a, b, additive);
}

// Any kind other than 2 or 3 gives Boss1, the same fallback as GolemStatsOf, so behaviour and
// stats stay paired.
Boss& AddBoss(SceneObject& object, int kind) {
  if (kind == 2) return object.AddBehaviour<Boss2>();
  if (kind == 3) return object.AddBehaviour<Boss3>();
  return object.AddBehaviour<Boss1>();
}

// The wall's frame is turned upside down, so opening it (up in its own space) sinks it into the
// floor, clear of the camera that looks over the hero's shoulder.
void BuildWall(World& w, SceneObject& arena, float triggerZ, BossArea& area) {
  const SharedMeshes m;
  const engine::MaterialPtr iron = Paint({0.26f, 0.25f, 0.30f});
  const engine::MaterialPtr rust = Paint({0.55f, 0.32f, 0.20f});
  // Half a turn about x negates y and z but leaves x alone. A bar centred at y = -2.3 and 4.6 tall
  // therefore stands from the floor up to 4.6.
  SceneObject& frame = Node(w, "WallFrame", &arena, {0, 0, triggerZ + kWallZ}, {180, 0, 0});
  SceneObject& wall = Node(w, "WallBoss", &frame, {0, 0, 0.021f});
  for (int i = -4; i <= 4; ++i) {
    // Nine bars from x = -3 to 3. With their thickness they span 6.16, which the 6.4 wide rails
    // just cover.
    const float x = static_cast<float>(i) * 0.75f;
    Part(w, "Bar", m.box, iron, {x, -2.3f, 0}, {0.16f, 4.6f, 0.16f}, &wall);
    // The spikes carry a second half turn that cancels the frame's, so they point up.
    Part(w, "Spike", m.cone, iron, {x, -4.6f, 0}, {0.22f, 0.5f, 0.22f}, &wall, {180, 0, 0});
  }
  for (float y : {-1.1f, -3.4f}) {
    Part(w, "Rail", m.box, rust, {0, y, 0}, {6.4f, 0.22f, 0.24f}, &wall);
  }
  // The inner node is handed over, not the frame, because only movement inside the flipped frame
  // sinks the wall.
  area.wallBoss.Reset(&wall);
}

void BuildBirthEffect(World& w, SceneObject& arena, BossArea& area) {
  SceneObject& effect = Node(w, "EffBornBoss", &arena);
  auto& smoke = Burst(effect, 70, {0.55f, 0.50f, 0.60f, 0.8f}, {0.35f, 0.30f, 0.40f, 0.6f}, false);
  // With the object inactive at first, this makes the smoke start on activation. The sparks are
  // set likewise and hang below the same object, so one switch starts both.
  smoke.playOnAwake = true;
  smoke.shape = engine::ParticleShape::Circle;
  smoke.shapeRadius = 2.5f;
  smoke.startSpeed = {1.0f, 3.0f};
  smoke.startLifetime = {0.8f, 1.6f};
  smoke.startSize = {0.6f, 1.2f};
  smoke.drag = 1.5f;
  smoke.sizeOverLifetime = engine::FloatCurve::Line(0.6f, 1.8f);
  auto& sparks = Effect(w, effect, "Sparks", {0, 0.5f, 0}, 60, {0.75f, 0.45f, 1.0f, 1},
                        {1.0f, 0.85f, 0.5f, 1}, true);
  sparks.playOnAwake = true;
  sparks.shape = engine::ParticleShape::Sphere;
  sparks.shapeRadius = 1.5f;
  sparks.startSpeed = {2.0f, 6.0f};
  sparks.startLifetime = {0.5f, 1.2f};
  sparks.startSize = {0.1f, 0.25f};
  sparks.gravityModifier = -0.2f;
  effect.SetActive(false);
  area.effBornBoss.Reset(&effect);
}

void BuildBoss(World& w, int kind, Boss& boss) {
  const GolemStats stats = GolemStatsOf(kind);
  boss.id = std::to_string(stats.id);
  boss.totalDef = stats.def;
  boss.materialBoss = engine::Material::Make(glm::vec4(1.0f));
  boss.materialBoss->emissionColor = glm::vec3(0.55f, 0.45f, 0.40f);

  // The model faces the hero, who comes from -z.
  SceneObject& model = Node(w, "Model", &boss.gameObject(), glm::vec3(0.0f), {0, 180, 0});
  auto& animator = model.AddBehaviour<engine::Animator>();
  animator.SetController(MakeGolemController());
  animator.poseOnlyForLooks = true;  // the golem's model holds looks only
  model.AddBehaviour<BossAnimEvent>().boss.Reset(&boss);
  BuildGolem(w, model, kind, boss.materialBoss);
  model.SetActive(false);
  boss.animator.Reset(&animator);

  auto& wedge = Effect(w, boss.gameObject(), "ImpactWedge", {0, 0.3f, -5.5f}, 60,
                       {1.0f, 0.7f, 0.3f, 1}, {0.6f, 0.55f, 0.5f, 1}, true);
  wedge.shape = engine::ParticleShape::Sphere;
  wedge.shapeRadius = 2.5f;
  wedge.startSpeed = {2.0f, 5.0f};
  wedge.startLifetime = {0.3f, 0.7f};
  wedge.startSize = {0.25f, 0.5f};
  wedge.drag = 2.0f;
  boss.particleAtk1.Reset(&wedge);

  auto& ring = Effect(w, boss.gameObject(), "ImpactRing", {0, 0.3f, 0}, 140, {1.0f, 0.7f, 0.3f, 1},
                      {0.7f, 0.6f, 0.55f, 1}, true);
  ring.shape = engine::ParticleShape::Circle;
  ring.shapeRadius = 7.5f;
  ring.startSpeed = {1.5f, 4.0f};
  ring.startLifetime = {0.3f, 0.7f};
  ring.startSize = {0.25f, 0.5f};
  ring.drag = 2.0f;
  boss.particleAtk2.Reset(&ring);

  auto& die = Effect(w, boss.gameObject(), "DieEffect", {0, 2.0f, 0}, 90, {1.0f, 0.9f, 0.6f, 1},
                     {0.6f, 0.5f, 0.5f, 1}, true);
  die.shape = engine::ParticleShape::Sphere;
  die.shapeRadius = 1.8f;
  die.startSpeed = {2.0f, 6.0f};
  die.startLifetime = {0.6f, 1.4f};
  die.startSize = {0.2f, 0.5f};
  die.drag = 1.0f;
  boss.particleBossDie.Reset(&die);
}

}  // namespace

// Returns id and defence; kind 3 gives {3, 3.0}, while an unknown kind such as 7 gives {1, 1.0}.
GolemStats GolemStatsOf(int kind) {
  if (kind == 2) return {2, 2.0f};
  if (kind == 3) return {3, 3.0f};
  return {1, 1.0f};
}

void RegisterBossTemplates(World& world) {
  world.RegisterTemplate(kSectorUnitPath,
                         [look = MakeSectorLook()](World& w) { return BuildSectorUnit(w, look); });
}

void BuildBossArena(World& w, SceneObject& root, SceneObject& trigger, const BossArenaData& data) {
  SceneObject& arena = Node(w, "BossArena", &root, {0, 0, data.z});
  auto& area = arena.AddBehaviour<BossArea>();
  // Turns the trigger's position into the arena's own space. With the arena at 100 and the trigger
  // at 80 this is -20, and the wall stands at -19.2.
  const float triggerZ = data.trigger - data.z;
  BuildWall(w, arena, triggerZ, area);
  BuildBirthEffect(w, arena, area);

  // A roll turns the boss and, under it, the telegraph; the boss's turn back after each attack
  // brings the next wedge round to face the hero again.
  SceneObject& turning = Node(w, "Sector", &arena);
  area.Sector.Reset(&turning);
  SceneObject& bossObject = Node(w, "Boss", &turning);
  Boss& boss = AddBoss(bossObject, data.kind);
  BuildBoss(w, data.kind, boss);
  // A child of the boss, so the marked wedge always turns with the golem that strikes it.
  SceneObject& telegraph = Node(w, "AttackSector", &bossObject);
  auto& sector = telegraph.AddBehaviour<AttackSector>();
  sector.SectorUnit = kSectorUnitPath;
  // Boss and telegraph each hold the other, so both must exist before either link is made.
  boss.attackSector.Reset(&sector);
  sector.boss.Reset(&boss);
  area.boss.Reset(&boss);

  // Goes on the caller's object rather than one made here, and comes last because it needs both
  // the boss and the area.
  auto& start = trigger.AddBehaviour<ColliderBossArea>();
  start.boss.Reset(&boss);
  start.bossArea.Reset(&area);
}

}  // namespace game::content
