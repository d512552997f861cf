/*
 * Assembles the hero in a world: a physics root, a jointed model that the animator poses,
 * colliders and sensors, effects, a trail and a health bar. BuildHero makes the root and
 * PlayerParrent first, because the later steps hang objects under the root and store references in
 * PlayerParrent's fields. The body collider hangs under the model, while the foot pad, the foot
 * and forward sensors and the effects hang off the root. Placements at ground level go through
 * kFeet, so they follow the standing collider's size.
 */
#include "game/content/hero/HeroTemplate.h"

#include "engine/anim/AimConstraint.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/content/ContentKit.h"
#include "game/content/hero/HeroAnimations.h"
#include "game/content/level/RoadMetrics.h"
#include "game/hero/BodyColliderDown.h"
#include "game/hero/EventAnimationPlayer.h"
#include "game/hero/Player.h"
#include "game/hero/PlayerBodyCollider.h"
#include "game/hero/PlayerBodyColliderForward.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/KeyTag.h"

namespace game::content {
namespace {

using engine::SceneObject;
using engine::World;

// The standing body collider's bottom: the feet, below the hero root's origin.
constexpr float kFeet = Player::kNormalCenterY - Player::kNormalSizeY * 0.5f;

// One set of materials serves a whole figure, so parts of the same colour share a material.
struct HeroLook {
  engine::MaterialPtr skin = Paint({1.0f, 0.80f, 0.64f});
  engine::MaterialPtr tunic = Paint({0.16f, 0.46f, 0.92f});
  engine::MaterialPtr trim = Paint({1.0f, 0.78f, 0.25f});
  engine::MaterialPtr pants = Paint({0.20f, 0.22f, 0.36f});
  engine::MaterialPtr boots = Paint({0.40f, 0.24f, 0.14f});
  engine::MaterialPtr hair = Paint({0.36f, 0.20f, 0.12f});
  engine::MaterialPtr eye = Paint({0.10f, 0.10f, 0.16f});
  engine::MaterialPtr cape = Paint({0.86f, 0.18f, 0.22f});
  engine::MaterialPtr blade = Glow({0.86f, 0.93f, 1.0f}, {0.25f, 0.40f, 0.55f});
  engine::MaterialPtr hilt = Paint({0.30f, 0.20f, 0.14f});
};

// The returned node sits at the joint and the boxes hang below it, so a clip that rotates the node
// swings the limb from the shoulder or hip. endLength has to be less than size.y, or the upper box
// would have no length left.
SceneObject& Limb(World& w, const SharedMeshes& m, const char* name, SceneObject& parent,
                  const glm::vec3& joint, const glm::vec3& size, const engine::MaterialPtr& upper,
                  const engine::MaterialPtr& end, float endLength) {
  SceneObject& pivot = Node(w, name, &parent, joint);
  // For a leg, 0.56 - 0.16 leaves an upper part of 0.40 centred at -0.20. The boot is centred at
  // -0.48 and ends at -0.56, exactly the hip height, so the sole meets the ground.
  const float upperLength = size.y - endLength;
  Part(w, "Upper", m.box, upper, {0, -upperLength * 0.5f, 0}, {size.x, upperLength, size.z},
       &pivot);
  Part(w, "End", m.box, end, {0, -upperLength - endLength * 0.5f, 0.01f},
       {size.x * 1.08f, endLength, size.z * 1.15f}, &pivot);
  return pivot;
}

void BuildSword(World& w, const SharedMeshes& m, const HeroLook& look, SceneObject& hand) {
  // The sword is built along its own z axis and pitched -80, so that the blade points up from a
  // hanging arm. The pieces overlap slightly to leave no gap: the blade ends at 0.77 and the tip
  // starts at 0.76.
  SceneObject& sword = Node(w, "Sword", &hand, {0, 0, 0.04f}, {-80, 0, 0});
  Part(w, "Grip", m.box, look.hilt, {0, 0, 0}, {0.05f, 0.05f, 0.16f}, &sword);
  Part(w, "Guard", m.box, look.trim, {0, 0, 0.09f}, {0.22f, 0.05f, 0.04f}, &sword);
  Part(w, "Blade", m.box, look.blade, {0, 0, 0.44f}, {0.07f, 0.025f, 0.66f}, &sword);
  Part(w, "Tip", m.wedge, look.blade, {0, 0, 0.80f}, {0.07f, 0.025f, 0.08f}, &sword, {0, 180, 0});
}

// A low-poly hero about 1.3 units tall, feet at the body collider's bottom.
SceneObject& BuildFigure(World& w, const SharedMeshes& m, SceneObject& model) {
  const HeroLook look;
  // The rig's origin is at the soles, because the clips give hip positions as heights above the
  // feet. The joints below take their names from HeroRig, the same strings the clips use to
  // address them.
  SceneObject& rig = Node(w, "Rig", &model, {0, kFeet, 0});
  SceneObject& hips = Node(w, HeroRig::kHips, &rig, {0, HeroRig::kHipHeight, 0});
  Limb(w, m, HeroRig::kLegL, hips, {-0.1f, 0.0f, 0}, {0.15f, 0.56f, 0.17f}, look.pants, look.boots,
       0.16f);
  Limb(w, m, HeroRig::kLegR, hips, {0.1f, 0.0f, 0}, {0.15f, 0.56f, 0.17f}, look.pants, look.boots,
       0.16f);

  // Head and arms hang off the torso and the torso off the hips, so a lean of the torso carries
  // the sword along but leaves the legs.
  SceneObject& torso = Node(w, HeroRig::kTorso, &hips, {0, 0.02f, 0});
  Part(w, "Chest", m.box, look.tunic, {0, 0.22f, 0}, {0.40f, 0.40f, 0.24f}, &torso);
  Part(w, "Belt", m.box, look.trim, {0, 0.04f, 0}, {0.42f, 0.07f, 0.26f}, &torso);
  Part(w, "Skirt", m.box, look.tunic, {0, -0.04f, 0}, {0.42f, 0.12f, 0.26f}, &torso);
  Part(w, "Cape", m.box, look.cape, {0, 0.16f, -0.15f}, {0.36f, 0.50f, 0.04f}, &torso, {-12, 0, 0});

  SceneObject& head = Node(w, HeroRig::kHead, &torso, {0, 0.43f, 0});
  Part(w, "Face", m.box, look.skin, {0, 0.15f, 0}, {0.30f, 0.30f, 0.28f}, &head);
  Part(w, "Hair", m.box, look.hair, {0, 0.30f, -0.02f}, {0.33f, 0.08f, 0.32f}, &head);
  Part(w, "Fringe", m.box, look.hair, {0, 0.18f, -0.15f}, {0.33f, 0.22f, 0.06f}, &head);
  for (float x : {-0.07f, 0.07f}) {
    // The face ends at 0.14 and the eyes reach from 0.137 to 0.147, so they stand out just enough
    // not to be buried in it.
    Part(w, "Eye", m.box, look.eye, {x, 0.16f, 0.142f}, {0.045f, 0.07f, 0.01f}, &head);
  }

  Limb(w, m, HeroRig::kArmL, torso, {-0.26f, 0.38f, 0}, {0.11f, 0.40f, 0.12f}, look.tunic,
       look.skin, 0.12f);
  SceneObject& armR = Limb(w, m, HeroRig::kArmR, torso, {0.26f, 0.38f, 0}, {0.11f, 0.40f, 0.12f},
                           look.tunic, look.skin, 0.12f);
  // Set 0.02 above the end of the 0.40 long arm, inside the skin-coloured part, so the sword
  // follows the arm's tracks.
  SceneObject& hand = Node(w, "Hand", &armR, {0, -0.38f, 0.02f});
  BuildSword(w, m, look, hand);
  return rig;
}

engine::BoxCollider& Box(SceneObject& object, const glm::vec3& size, const glm::vec3& center,
                         bool trigger) {
  // A trigger box reports overlaps without pushing back; otherwise the box is solid.
  auto& box = object.AddBehaviour<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  box.SetTrigger(trigger);
  return box;
}

engine::ParticleSystem& Effect(World& w, SceneObject& hero, const char* name,
                               const glm::vec3& position, int count, const glm::vec4& color,
                               const glm::vec4& color2, bool additive) {
  // The effect hangs off the root, not the animated rig, so it keeps its place while the hero
  // flips or crouches. Callers tune the returned system, and their values must come after Burst
  // has set it up.
  SceneObject& object = Node(w, name, &hero, position);
  engine::ParticleSystem& fx = Burst(object, count, color, color2, additive);
  return fx;
}

void BuildEffects(World& w, SceneObject& hero, PlayerParrent& p) {
  const glm::vec4 white(1.0f, 0.98f, 0.9f, 1.0f);
  // Slash arcs in front of the hero, one colour per combo step.
  const glm::vec4 slash[3][2] = {{{0.6f, 0.9f, 1.0f, 1}, {0.9f, 1.0f, 1.0f, 1}},
                                 {{1.0f, 0.85f, 0.4f, 1}, {1.0f, 1.0f, 0.8f, 1}},
                                 {{1.0f, 0.45f, 0.9f, 1}, {0.7f, 0.6f, 1.0f, 1}}};
  // Pointers to the three fields in the same order as the colours, so index i joins one combo step
  // to its colour pair.
  engine::Ref<engine::ParticleSystem>* slots[3] = {&p.particleAttack, &p.particleAttack1,
                                                   &p.particleAttack2};
  for (int i = 0; i < 3; ++i) {
    engine::ParticleSystem& fx =
        Effect(w, hero, "SlashEffect", {0, 0.4f, 0.8f}, 26, slash[i][0], slash[i][1], true);
    fx.shape = engine::ParticleShape::Circle;
    fx.shapeRadius = 0.7f;
    fx.startSpeed = {0.5f, 1.5f};
    fx.startLifetime = {0.15f, 0.3f};
    fx.startSize = {0.12f, 0.22f};
    slots[i]->Reset(&fx);
  }
  // Both clouds start 0.05 above the soles to stay clear of the road surface, and differ only in
  // name and count.
  auto dust = [&](const char* name, int count) -> engine::ParticleSystem& {
    engine::ParticleSystem& fx =
        Effect(w, hero, name, {0, kFeet + 0.05f, 0}, count, {0.95f, 0.90f, 0.80f, 0.75f},
               {0.85f, 0.80f, 0.72f, 0.6f}, false);
    fx.shape = engine::ParticleShape::Circle;
    fx.shapeRadius = 0.3f;
    fx.startSpeed = {0.6f, 1.8f};
    fx.startSize = {0.25f, 0.45f};
    fx.startLifetime = {0.4f, 0.7f};
    fx.drag = 2.5f;
    fx.sizeOverLifetime = engine::FloatCurve::Line(0.6f, 1.6f);
    return fx;
  };
  p.particleFallSmoke.Reset(&dust("FallSmoke", 22));
  p.particleSlideSmoke.Reset(&dust("SlideSmoke", 16));

  engine::ParticleSystem& ride = Effect(w, hero, "JumpEnvironment", {0, 0.2f, 0}, 0,
                                        {0.7f, 0.9f, 1.0f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.6f}, true);
  // With the bursts cleared, the steady rate is the only source. At 40 a second and a life of at
  // most 0.6, about 24 particles are alive at once, well under the cap of 80.
  ride.bursts.clear();
  ride.looping = true;
  ride.rateOverTime = 40.0f;
  ride.maxParticles = 80;
  ride.shape = engine::ParticleShape::Sphere;
  ride.shapeRadius = 0.8f;
  ride.startSpeed = {0.2f, 0.6f};
  ride.startLifetime = {0.3f, 0.6f};
  ride.startSize = {0.06f, 0.14f};
  // The system loops, so its object stays off until something activates it for a ride.
  ride.gameObject().SetActive(false);
  p.particleJumpEnvironment.Reset(&ride);

  engine::ParticleSystem& impact = Effect(w, hero, "AtkEffect", {0, 0.4f, 1.4f}, 30,
                                          {1.0f, 0.85f, 0.4f, 1}, {1.0f, 0.5f, 0.2f, 1}, true);
  impact.shape = engine::ParticleShape::Sphere;
  impact.startSpeed = {2.5f, 5.0f};
  impact.startLifetime = {0.2f, 0.45f};
  impact.drag = 3.0f;
  p.particleAtkEff.Reset(&impact);

  engine::ParticleSystem& gold = Effect(w, hero, "GoldEffect", {0, 0.6f, 0.3f}, 18,
                                        {1.0f, 0.85f, 0.25f, 1}, {1.0f, 1.0f, 0.6f, 1}, true);
  gold.shape = engine::ParticleShape::Sphere;
  gold.shapeRadius = 0.3f;
  gold.startSpeed = {1.0f, 2.4f};
  gold.startLifetime = {0.3f, 0.6f};
  gold.startSize = {0.08f, 0.18f};
  gold.gravityModifier = -0.1f;
  p.particleGoldEff.Reset(&gold);

  engine::ParticleSystem& hit = Effect(w, hero, "HitEffect", {0, 0.5f, 0}, 24,
                                       {1.0f, 0.25f, 0.2f, 1}, {1.0f, 0.6f, 0.3f, 1}, true);
  hit.shape = engine::ParticleShape::Sphere;
  hit.startSpeed = {2.0f, 4.0f};
  hit.startLifetime = {0.2f, 0.4f};
  hit.drag = 2.0f;
  p.particleHitEff.Reset(&hit);

  engine::ParticleSystem& upgrade =
      Effect(w, hero, "UpgradeEffect", {0, kFeet, 0}, 40, {0.4f, 1.0f, 0.6f, 1}, white, true);
  upgrade.shape = engine::ParticleShape::Circle;
  upgrade.shapeRadius = 0.5f;
  upgrade.startSpeed = {1.5f, 3.0f};
  upgrade.startLifetime = {0.5f, 0.9f};
  upgrade.startSize = {0.08f, 0.16f};
  p.particleUpgradeEff.Reset(&upgrade);

  SceneObject& trailObject = Node(w, "Trail", &hero, {0, 0.35f, -0.1f});
  auto& trail = trailObject.AddBehaviour<engine::TrailRenderer>();
  trail.time = 0.3f;
  trail.startWidth = 0.9f;
  trail.startColor = glm::vec4(0.55f, 0.85f, 1.0f, 0.7f);
  trail.endColor = glm::vec4(0.3f, 0.5f, 1.0f, 0.0f);
  trail.minVertexDistance = 0.08f;
  // The trail exists from the start but lays down nothing until it is switched on through
  // p.trailEffect.
  trail.emitting = false;
  p.trailEffect.Reset(&trail);
}

// Above the head, shown for a moment after each health change; turned to face the camera.
void BuildHealthBar(World& w, SceneObject& hero, PlayerParrent& p) {
  SceneObject& bar = Node(w, "HpBar", &hero, {0, 1.35f, 0});
  auto& aim = bar.AddBehaviour<engine::AimConstraint>();
  // The bar's -z side is turned to the camera, so a more negative z lies nearer the viewer; the
  // number sits foremost at -0.008.
  aim.aimVector = glm::vec3(0, 0, -1);
  p.HpBar.Reset(&aim);

  auto& back = Node(w, "Back", &bar).AddBehaviour<engine::SpriteRenderer>();
  back.size = {1.0f, 0.17f};
  back.shape = engine::Shape2D::RoundedRect;
  back.params = glm::vec4(0.08f, 0, 0, 0);
  back.color = glm::vec4(0.08f, 0.08f, 0.14f, 0.85f);

  // The fill is pivoted at its left end, so a change of width moves only the right end. At full
  // width it runs from -0.46 to 0.46, a rim of 0.04 inside the back on either side; at half width
  // it would end at 0.
  SceneObject& fillObject = Node(w, "Fill", &bar, {-0.46f, 0, -0.005f});
  auto& fill = fillObject.AddBehaviour<engine::SpriteRenderer>();
  fill.size = {0.92f, 0.1f};
  fill.pivot = {0.0f, 0.5f};
  fill.shape = engine::Shape2D::RoundedRect;
  fill.params = glm::vec4(0.05f, 0, 0, 0);
  fill.color = glm::vec4(0.35f, 0.95f, 0.42f, 1.0f);
  fill.sortingOrder = 1;
  p.spriteRendererHpBar.Reset(&fill);

  // A dark copy under the number keeps it readable on any background.
  auto text = [&](const char* name, const glm::vec3& offset, const glm::vec4& color, int order) {
    auto& t = Node(w, name, &bar, offset).AddBehaviour<engine::TextMesh>();
    t.characterSize = 0.26f;
    t.color = color;
    t.outlineWidth = 0.15f;
    t.outlineColor = glm::vec4(0.05f, 0.05f, 0.1f, 1.0f);
    t.sortingOrder = order;
    return &t;
  };
  // On the bar's own line at its left end: above it, the number lay over the road ahead and
  // read as the next obstacle's.
  p.txtHp1.Reset(text("HpShadow", {-0.695f, -0.065f, -0.004f}, {0.05f, 0.05f, 0.1f, 0.8f}, 2));
  // The shadow lies 0.015 to the right of this text and 0.015 below it. The sorting orders 1, 2
  // and 3 put fill, shadow and number on top of each other in that order.
  p.txtHp.Reset(text("HpText", {-0.71f, -0.05f, -0.008f}, {1.0f, 1.0f, 1.0f, 1.0f}, 3));
  bar.SetActive(false);
}

}  // namespace

SceneObject* BuildHero(World& w) {
  const SharedMeshes meshes;
  SceneObject& hero = w.CreateObject("Hero");
  auto& body = hero.AddBehaviour<engine::Rigidbody>();
  // Contacts may push the root but not topple it; flips and leans are left to the clips.
  body.SetConstraints(engine::kFreezeRotation);
  auto& p = hero.AddBehaviour<PlayerParrent>();
  p._rigidbody.Reset(&body);
  p.sidewaysSpeed = RoadMetrics::kRunSpeed;

  // The model sits at the root's origin, so lane changes are exactly one lane wide.
  SceneObject& model = w.CreateObject("Model", &hero);
  auto& animator = model.AddBehaviour<engine::Animator>();
  animator.SetController(MakeHeroController());
  animator.poseOnlyForLooks = true;  // the colliders hang off the root and the model, not the rig
  auto& player = model.AddBehaviour<Player>();
  auto& relay = model.AddBehaviour<EventAnimationPlayer>();
  relay.player.Reset(&player);
  // PlayerParrent and Player hold references to each other, so both are created before either is
  // linked.
  player.playerParrent.Reset(&p);
  player.animatorPlayer.Reset(&animator);
  p.player.Reset(&player);
  BuildFigure(w, meshes, model);

  // The body collider that slides resize, with the body sensor on it.
  SceneObject& bodyObject = w.CreateObject("Body", &model);
  bodyObject.SetTag(KeyTag::Player);
  // RoadMetrics gives half extents, which are doubled for the full size. Centring the box on
  // Player's standing centre puts its bottom at kFeet.
  engine::BoxCollider& bodyBox = Box(bodyObject,
                                     {2.0f * RoadMetrics::kBodyHalfWidth, Player::kNormalSizeY,
                                      2.0f * RoadMetrics::kBodyHalfDepth},
                                     {0, Player::kNormalCenterY, 0}, false);
  player.BodyCollider.Reset(&bodyBox);
  bodyObject.AddBehaviour<PlayerBodyCollider>().playerParrent.Reset(&p);

  // A low pad under the feet keeps the hero on the road while the body collider is low.
  SceneObject& pad = w.CreateObject("FootPad", &hero);
  // Centred 0.1 above the soles with a height of 0.2, so its underside is level with the standing
  // body collider's.
  Box(pad, {0.5f, 0.2f, 0.4f}, {0, kFeet + 0.1f, 0}, false);

  SceneObject& foot = w.CreateObject("Foot", &hero);
  foot.SetTag(KeyTag::PlayerFoot);
  // Centred on the soles, so it reaches 0.08 below them and overlaps the road while the hero
  // stands on it.
  Box(foot, {0.5f, 0.16f, 0.4f}, {0, kFeet, 0}, true);
  foot.AddBehaviour<BodyColliderDown>().playerParrent.Reset(&p);

  SceneObject& forward = w.CreateObject("Forward", &hero);
  // A centre at half the reach makes the box start at the root and end kStrikeReach ahead. With a
  // height of 1.2 and a centre 0.6 up, it begins at the soles.
  Box(forward, {0.8f, 1.2f, RoadMetrics::kStrikeReach},
      {0, kFeet + 0.6f, RoadMetrics::kStrikeReach * 0.5f}, true);
  forward.AddBehaviour<PlayerBodyColliderForward>().playerParrent.Reset(&p);

  BuildEffects(w, hero, p);
  BuildHealthBar(w, hero, p);
  // This is the address of an object the world created, so it is not null. The caller still has to
  // place the hero at its standing height.
  return &hero;
}

}  // namespace game::content
