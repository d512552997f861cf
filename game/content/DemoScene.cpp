/*
 * Builds a complete runner scene from simple meshes and flat materials, with no asset loaded.
 * Build makes one set of meshes and passes it through the steps for ground, scenery, obstacles,
 * coins and the two figures; lighting and the HUD need none. The road runs along z with its
 * surface at y 0.1, and the other steps place their objects by that height and by kLaneWidth.
 * Movement comes from DemoMotion on pivot objects whose children carry the meshes, and from
 * looping particles.
 */
#include "game/content/DemoScene.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/content/DemoHud.h"
#include "game/content/DemoMotion.h"

namespace game::DemoScene {

namespace {

using engine::MaterialPtr;
using engine::MeshPtr;
using engine::SceneObject;
using engine::World;

// The lanes are centred on x -2, 0 and 2, the places the obstacles and coins use.
constexpr float kLaneWidth = 2.0f;
constexpr float kRoadLength = 200.0f;

// Shared unit meshes: renderers of one mesh are drawn in one instanced call.
struct Meshes {
  MeshPtr box = engine::Primitives::Box();
  MeshPtr cylinder = engine::Primitives::Cylinder(0.5f, 1.0f, 10);
  MeshPtr cone = engine::Primitives::Cone(0.5f, 1.0f, 8);
  MeshPtr sphere = engine::Primitives::Sphere(0.5f, 5, 8);
  MeshPtr rock = engine::Primitives::Sphere(0.5f, 3, 6);
  // This one has its real thickness, 0.14, so coins keep a scale of 1 along that axis.
  MeshPtr coin = engine::Primitives::Cylinder(0.5f, 0.14f, 16);
  MeshPtr wedge = engine::Primitives::Wedge();
  MeshPtr plane = engine::Primitives::Plane();
};

MaterialPtr Paint(float r, float g, float b, float a = 1.0f) {
  return engine::Material::Make(glm::vec4(r, g, b, a), a < 1.0f);
}

// The position is in the parent's space, or the world's without a parent. The scale is set on the
// object itself, so anything later attached to it is scaled too.
SceneObject& Part(World& world, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                  const glm::vec3& position, const glm::vec3& scale, SceneObject* parent = nullptr,
                  const glm::vec3& euler = glm::vec3(0.0f)) {
  SceneObject& object = world.CreateObject(name, parent);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale(scale);
  object.transform().SetLocalEulerAngles(euler);
  object.AddBehaviour<engine::MeshRenderer>(mesh, material);
  return object;
}

void BuildLighting(World& world) {
  SceneObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  // From 7.4 up and pitched 25 degrees down, the middle of the view meets the ground 15.9 ahead,
  // near z 7.9: past the hero at 2.5 and before the enemy at 19.
  cameraObject.transform().SetPosition(glm::vec3(0.0f, 7.4f, -8.0f));
  cameraObject.transform().SetEulerAngles(glm::vec3(25.0f, 0.0f, 0.0f));
  auto& camera = cameraObject.AddBehaviour<engine::Camera>();
  camera.fieldOfView = 58.0f;
  camera.skyTop = glm::vec3(0.27f, 0.56f, 0.95f);
  camera.skyHorizon = glm::vec3(0.82f, 0.92f, 1.0f);
  camera.skyBottom = glm::vec3(0.70f, 0.84f, 0.95f);
  camera.fogStart = 28.0f;
  // Full fog at 115 comes well before the road's end at 200, so that end is hidden.
  camera.fogEnd = 115.0f;

  SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles(glm::vec3(42.0f, 35.0f, 0.0f));
  auto& light = sun.AddBehaviour<engine::Light>();
  light.color = glm::vec3(1.0f, 0.93f, 0.82f);
  light.intensity = 0.72f;
  light.ambientSky = glm::vec3(0.50f, 0.56f, 0.70f);
  light.ambientGround = glm::vec3(0.34f, 0.31f, 0.30f);
  light.shadowStrength = 0.75f;
  light.shadowDistance = 50.0f;
}

void BuildGround(World& world, const Meshes& m) {
  const MaterialPtr grassA = Paint(0.50f, 0.78f, 0.36f);
  const MaterialPtr grassB = Paint(0.45f, 0.73f, 0.33f);
  const MaterialPtr road = Paint(0.92f, 0.76f, 0.58f);
  const MaterialPtr stripe = Paint(1.0f, 1.0f, 0.98f);
  const MaterialPtr curbRed = Paint(0.93f, 0.33f, 0.30f);
  const MaterialPtr curbWhite = Paint(0.97f, 0.95f, 0.92f);

  // Twelve by 22 tiles of 10 units cover x -60 to 60 and z -20 to 200.
  for (int x = -6; x < 6; ++x) {
    for (int z = -2; z < 20; ++z) {
      // Neighbouring tiles differ in the parity of x + z, which makes a checkerboard. The bit test
      // also works below zero, where -7 & 1 is 1 but -7 % 2 would be -1.
      const MaterialPtr& grass = ((x + z) & 1) != 0 ? grassA : grassB;
      Part(world, "Grass", m.plane, grass, glm::vec3(x * 10.0f + 5.0f, 0.0f, z * 10.0f + 5.0f),
           glm::vec3(10.0f, 1.0f, 10.0f));
    }
  }
  const float roadWidth = kLaneWidth * 3.0f + 0.6f;
  // z is the near edge of a piece and its centre lies 5 further on. The 21 pieces run from -10 to
  // exactly 200.
  for (float z = -10.0f; z < kRoadLength; z += 10.0f) {
    Part(world, "Road", m.box, road, glm::vec3(0.0f, 0.05f, z + 5.0f),
         glm::vec3(roadWidth, 0.1f, 10.0f));
  }
  for (float z = -10.0f; z < kRoadLength; z += 4.0f) {
    for (float x : {-kLaneWidth * 0.5f, kLaneWidth * 0.5f}) {
      // The stripe spans y 0.10 to 0.12, so its top clears the road and does not flicker against
      // it. At 1.8 long in every 4 units it leaves gaps of 2.2.
      Part(world, "Stripe", m.box, stripe, glm::vec3(x, 0.11f, z + 1.0f),
           glm::vec3(0.12f, 0.02f, 1.8f));
    }
  }
  int curb = 0;
  // The colours alternate by a separate counter, since z moves in steps of 1.5.
  for (float z = -10.0f; z < kRoadLength; z += 1.5f, ++curb) {
    for (float side : {-1.0f, 1.0f}) {
      Part(world, "Curb", m.box, (curb & 1) != 0 ? curbRed : curbWhite,
           glm::vec3(side * (roadWidth * 0.5f + 0.2f), 0.14f, z + 0.75f),
           glm::vec3(0.4f, 0.28f, 1.5f));
    }
  }
}

void BuildScenery(World& world, const Meshes& m) {
  // The fixed seed repeats the same scenery on each run of a build. All draws come from one
  // sequence, so adding, removing or reordering one changes every tree and rock after it.
  std::mt19937 random(7);
  auto range = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  const MaterialPtr trunk = Paint(0.55f, 0.36f, 0.24f);
  const MaterialPtr leaves[] = {Paint(0.22f, 0.62f, 0.35f), Paint(0.35f, 0.70f, 0.30f),
                                Paint(0.16f, 0.52f, 0.38f)};
  const MaterialPtr blossom = Paint(1.0f, 0.62f, 0.70f);
  const MaterialPtr rock = Paint(0.64f, 0.66f, 0.70f);
  for (float z = -6.0f; z < 160.0f; z += 4.5f) {
    for (float side : {-1.0f, 1.0f}) {
      // Trees stand at least 6 from the middle, so the widest crown, 2.4 across, reaches in to 4.8
      // and stays clear of the curb at 3.7.
      const glm::vec3 base(side * range(6.0f, 24.0f), 0.0f, z + range(-1.5f, 1.5f));
      const float h = range(1.6f, 2.6f);
      SceneObject& tree = world.CreateObject("Tree");
      tree.transform().SetPosition(base);
      tree.transform().SetLocalEulerAngles(glm::vec3(0.0f, range(0.0f, 360.0f), 0.0f));
      Part(world, "Trunk", m.cylinder, trunk, glm::vec3(0.0f), glm::vec3(0.35f, h, 0.35f), &tree);
      // One draw, cut to a whole number, picks both colour and shape: 2.4 becomes 2, a round
      // crown, while 0 and 1 give two stacked cones.
      const int kind = static_cast<int>(range(0.0f, 3.0f));
      const MaterialPtr& leaf = leaves[kind];
      if (kind == 2) {
        // Three in ten of the round crowns are pink. The draw happens only for this kind, so the
        // kind also affects the numbers that follow.
        Part(world, "Crown", m.sphere, range(0.0f, 1.0f) < 0.3f ? blossom : leaf,
             glm::vec3(0.0f, h + 0.6f, 0.0f), glm::vec3(2.2f, 2.0f, 2.2f), &tree);
      } else {
        Part(world, "Crown", m.cone, leaf, glm::vec3(0.0f, h * 0.7f, 0.0f),
             glm::vec3(2.4f, 2.2f, 2.4f), &tree);
        // The upper cone is narrower and 1.3 higher, so it overlaps the lower one like a fir's
        // tiers.
        Part(world, "Crown", m.cone, leaf, glm::vec3(0.0f, h * 0.7f + 1.3f, 0.0f),
             glm::vec3(1.8f, 1.8f, 1.8f), &tree);
      }
      if (range(0.0f, 1.0f) < 0.5f) {
        const float s = range(0.5f, 1.3f);
        // Rocks go between the curb and the trees. The centre is at 0.2 of s and half the height
        // is 0.4 of s, so the lowest quarter is underground.
        Part(world, "Rock", m.rock, rock,
             glm::vec3(side * range(4.2f, 6.0f), s * 0.2f, z + range(0.0f, 3.0f)),
             glm::vec3(s * 1.3f, s * 0.8f, s), nullptr, glm::vec3(0.0f, range(0.0f, 360.0f), 0.0f));
      }
    }
  }
}

void BuildObstacles(World& world, const Meshes& m) {
  const MaterialPtr red = Paint(0.92f, 0.26f, 0.24f);
  const MaterialPtr white = Paint(0.98f, 0.97f, 0.95f);
  const MaterialPtr crate = Paint(0.86f, 0.58f, 0.32f);
  const MaterialPtr crateEdge = Paint(0.62f, 0.38f, 0.20f);
  const MaterialPtr metal = Paint(0.40f, 0.42f, 0.50f);
  const MaterialPtr ramp = Paint(0.30f, 0.62f, 0.95f);
  const MaterialPtr stone = Paint(0.78f, 0.74f, 0.86f);
  const MaterialPtr banner = Paint(0.47f, 0.28f, 0.80f);

  // A striped barrier in the left lane.
  SceneObject& barrier = world.CreateObject("Barrier");
  // The root is on the road surface at 0.1, so the posts, 1.1 high and centred at 0.55, stand
  // exactly on it.
  barrier.transform().SetPosition(glm::vec3(-kLaneWidth, 0.1f, 15.0f));
  for (float x : {-0.8f, 0.8f}) {
    Part(world, "Post", m.box, metal, glm::vec3(x, 0.55f, 0.0f), glm::vec3(0.16f, 1.1f, 0.16f),
         &barrier);
  }
  for (int i = 0; i < 5; ++i) {
    // Five bands 0.36 wide, stepped by 0.36, join without gaps from -0.9 to 0.9. Even ones are
    // red, so both ends are red.
    Part(world, "Stripe", m.box, (i & 1) != 0 ? white : red,
         glm::vec3(-0.72f + i * 0.36f, 0.95f, 0.0f), glm::vec3(0.36f, 0.34f, 0.14f), &barrier);
  }
  // Crates in the right lane.
  for (int i = 0; i < 2; ++i) {
    // The centres are 0.8 and 2.2. With sides of 1.4, the first crate rests on the road at 0.1 and
    // the second on its top at 1.5, turned by 12 degrees.
    SceneObject& box =
        Part(world, "Crate", m.box, crate, glm::vec3(kLaneWidth, 0.8f + i * 1.4f, 21.0f),
             glm::vec3(1.4f), nullptr, glm::vec3(0.0f, i * 12.0f, 0.0f));
    // As a child of the crate the band takes on its 1.4 scale: 1.04 becomes 1.456, so it stands
    // out by 0.028 on each side.
    Part(world, "Band", m.box, crateEdge, glm::vec3(0.0f), glm::vec3(1.04f, 0.2f, 1.04f), &box);
  }
  // Spikes in the middle lane, a ramp in the left one.
  for (int i = 0; i < 3; ++i) {
    Part(world, "Spike", m.cone, metal, glm::vec3(-0.6f + i * 0.6f, 0.1f, 27.0f),
         glm::vec3(0.45f, 0.9f, 0.45f));
  }
  // The HUD's arrow points here by a fixed screen offset, so moving this ramp or the camera means
  // setting that offset again.
  Part(world, "Ramp", m.wedge, ramp, glm::vec3(-kLaneWidth, 0.5f, 9.0f),
       glm::vec3(1.8f, 0.8f, 2.6f));

  // A gate over the road with the level on its banner.
  SceneObject& gate = world.CreateObject("Gate");
  // The gate starts at ground level, not road level, because its pillars stand beside the road:
  // their inner faces are at 3.75, just outside the curb's 3.7.
  gate.transform().SetPosition(glm::vec3(0.0f, 0.0f, 34.0f));
  for (float x : {-4.2f, 4.2f}) {
    Part(world, "Pillar", m.box, stone, glm::vec3(x, 2.6f, 0.0f), glm::vec3(0.9f, 5.2f, 0.9f),
         &gate);
    Part(world, "Cap", m.cone, banner, glm::vec3(x, 5.2f, 0.0f), glm::vec3(1.3f, 1.2f, 1.3f),
         &gate);
  }
  Part(world, "Beam", m.box, banner, glm::vec3(0.0f, 4.6f, 0.0f), glm::vec3(8.0f, 1.3f, 0.5f),
       &gate);
  SceneObject& sign = world.CreateObject("Sign", &gate);
  // The beam's near face is at -0.25, so the text floats 0.05 in front of it, on the camera's
  // side.
  sign.transform().SetLocalPosition(glm::vec3(0.0f, 4.6f, -0.3f));
  auto& text = sign.AddBehaviour<engine::TextMesh>();
  text.text = "LEVEL 3";
  text.characterSize = 1.0f;
  text.color = glm::vec4(1.0f, 0.93f, 0.45f, 1.0f);
  text.outlineWidth = 0.18f;
  text.outlineColor = glm::vec4(0.25f, 0.1f, 0.4f, 1.0f);

  // A wedge attack telegraph on the road beyond the gate.
  const MaterialPtr warn = Paint(1.0f, 0.25f, 0.2f, 0.45f);
  // Set on a material made just for this shape, so the flat, unshaded colour affects nothing else.
  warn->unlit = true;
  // At 0.13 it lies above the stripes' top of 0.12, and the ring below goes to 0.14. The separate
  // heights stop the overlapping layers from flickering.
  Part(world, "Telegraph", engine::Primitives::Sector(45.0f, 7.0f), warn,
       glm::vec3(0.0f, 0.13f, 44.0f), glm::vec3(1.0f), nullptr, glm::vec3(0.0f, 180.0f, 0.0f));
  const MaterialPtr ring = Paint(1.0f, 0.55f, 0.15f, 0.5f);
  ring->unlit = true;
  Part(world, "Ring", engine::Primitives::Sector(360.0f, 3.2f, 2.6f), ring,
       glm::vec3(0.0f, 0.14f, 44.0f), glm::vec3(1.0f));
}

void BuildCoins(World& world, const Meshes& m) {
  const MaterialPtr gold = Paint(1.0f, 0.78f, 0.18f);
  gold->emissionColor = glm::vec3(0.25f, 0.16f, 0.0f);
  gold->EnableKeyword(engine::Material::kEmissionKeyword);
  // The pivot spins about the upright axis while its child holds the 90 degree tilt that stands
  // the coin on its edge. DemoMotion writes the pivot's angles every frame, so the two turns are
  // kept on separate objects.
  auto coinAt = [&](const glm::vec3& p, float phase) {
    SceneObject& pivot = world.CreateObject("Coin");
    pivot.transform().SetPosition(p);
    auto& spin = pivot.AddBehaviour<DemoMotion>();
    spin.spinDegreesPerSecond = 160.0f;
    spin.bobHeight = 0.15f;
    spin.bobSpeed = 2.5f;
    spin.phase = phase;
    Part(world, "Face", m.coin, gold, glm::vec3(0.0f), glm::vec3(0.9f, 1.0f, 0.9f), &pivot,
         glm::vec3(0.0f, 0.0f, 90.0f));
  };
  // Six coins run from z 4 to 12 in the middle lane, and four from 13 to 17.8 in the right one,
  // before the crates at 21. The phase grows by 0.6 per coin, so the bob passes along the row as a
  // wave.
  for (int i = 0; i < 6; ++i) coinAt(glm::vec3(0.0f, 0.8f, 4.0f + i * 1.6f), i * 0.6f);
  for (int i = 0; i < 4; ++i) coinAt(glm::vec3(kLaneWidth, 0.8f, 13.0f + i * 1.6f), i * 0.6f);

  SceneObject& sparkles = world.CreateObject("Sparkles");
  sparkles.transform().SetPosition(glm::vec3(0.0f, 0.9f, 6.0f));
  auto& fx = sparkles.AddBehaviour<engine::ParticleSystem>();
  fx.looping = true;
  // A burst of 14 starts every 0.6 s, and particles live up to 0.9 s, so one burst can overlap the
  // next and the sparkle looks continuous.
  fx.duration = 0.6f;
  fx.bursts = {{0.0f, 14}};
  fx.shape = engine::ParticleShape::Sphere;
  fx.shapeRadius = 0.6f;
  fx.startSpeed = {0.6f, 1.6f};
  fx.startSize = {0.12f, 0.26f};
  fx.startLifetime = {0.5f, 0.9f};
  fx.startColor = glm::vec4(1.0f, 0.92f, 0.45f, 1.0f);
  fx.startColor2 = glm::vec4(1.0f, 0.75f, 0.25f, 1.0f);
  // Negative gravity makes the sparks drift slowly upwards.
  fx.gravityModifier = -0.05f;
  fx.blend = engine::ParticleBlend::Additive;
  fx.playOnAwake = true;

  SceneObject& plus = world.CreateObject("Reward");
  plus.transform().SetPosition(glm::vec3(0.0f, 2.1f, 10.5f));
  auto& label = plus.AddBehaviour<engine::TextMesh>();
  label.text = "+10";
  label.characterSize = 0.7f;
  label.billboard = true;
  label.color = glm::vec4(1.0f, 0.86f, 0.2f, 1.0f);
  label.outlineWidth = 0.2f;
  label.outlineColor = glm::vec4(0.45f, 0.2f, 0.0f, 1.0f);
}

// Builds either figure under `root`, whose origin is at the feet: the legs hang 0.9 from hips at
// 0.9. Both get the same body and swinging limbs; the last flag chooses between horns and hair
// with a blade.
void BuildFigure(World& world, const Meshes& m, SceneObject& root, const MaterialPtr& body,
                 const MaterialPtr& limbs, const MaterialPtr& skin, bool hero) {
  const MaterialPtr dark = Paint(0.18f, 0.18f, 0.24f);
  auto limb = [&](const char* name, const glm::vec3& joint, const glm::vec3& size,
                  const MaterialPtr& material, float phase) -> SceneObject& {
    SceneObject& pivot = world.CreateObject(name, &root);
    pivot.transform().SetLocalPosition(joint);
    auto& swing = pivot.AddBehaviour<DemoMotion>();
    swing.swingDegrees = 38.0f;
    swing.swingSpeed = 11.0f;
    swing.phase = phase;
    // The box is moved down by half its length, so its top is at the pivot and the swing turns
    // about the hip or shoulder, not the limb's middle.
    Part(world, "Mesh", m.box, material, glm::vec3(0.0f, -size.y * 0.5f, 0.0f), size, &pivot);
    return pivot;
  };
  // Phases 0 and 3.14 are half a cycle apart, so the legs swing against each other. Each arm takes
  // the phase of the opposite leg, as in a natural run.
  limb("LegL", glm::vec3(-0.2f, 0.9f, 0.0f), glm::vec3(0.3f, 0.9f, 0.34f), limbs, 0.0f);
  limb("LegR", glm::vec3(0.2f, 0.9f, 0.0f), glm::vec3(0.3f, 0.9f, 0.34f), limbs, 3.14f);
  Part(world, "Torso", m.box, body, glm::vec3(0.0f, 1.35f, 0.0f), glm::vec3(0.8f, 0.95f, 0.5f),
       &root);
  Part(world, "Belt", m.box, dark, glm::vec3(0.0f, 0.95f, 0.0f), glm::vec3(0.84f, 0.16f, 0.54f),
       &root);
  Part(world, "Head", m.box, skin, glm::vec3(0.0f, 2.1f, 0.0f), glm::vec3(0.56f), &root);
  limb("ArmL", glm::vec3(-0.52f, 1.75f, 0.0f), glm::vec3(0.24f, 0.8f, 0.28f), skin, 3.14f);
  SceneObject& arm =
      limb("ArmR", glm::vec3(0.52f, 1.75f, 0.0f), glm::vec3(0.24f, 0.8f, 0.28f), skin, 0.0f);
  if (!hero) {
    for (float x : {-0.2f, 0.2f}) {
      Part(world, "Horn", m.cone, Paint(0.98f, 0.95f, 0.85f), glm::vec3(x, 2.38f, 0.0f),
           glm::vec3(0.16f, 0.34f, 0.16f), &root);
    }
    // The enemy is finished here; what follows belongs to the hero alone.
    return;
  }
  Part(world, "Hair", m.box, Paint(0.35f, 0.22f, 0.15f), glm::vec3(0.0f, 2.42f, -0.04f),
       glm::vec3(0.6f, 0.14f, 0.62f), &root);
  const MaterialPtr blade = Paint(0.85f, 0.92f, 1.0f);
  blade->emissionColor = glm::vec3(0.2f, 0.35f, 0.5f);
  blade->EnableKeyword(engine::Material::kEmissionKeyword);
  // Attached to the arm's pivot and not to its box, so the blade swings with the arm but is not
  // stretched by the box's scale.
  Part(world, "Blade", m.box, blade, glm::vec3(0.0f, -0.75f, 0.55f), glm::vec3(0.08f, 0.14f, 1.3f),
       &arm);
  SceneObject& tip = world.CreateObject("Tip", &arm);
  // The blade reaches from z -0.1 to 1.2, so the trail is drawn from just inside its end as the
  // arm swings.
  tip.transform().SetLocalPosition(glm::vec3(0.0f, -0.75f, 1.15f));
  auto& trail = tip.AddBehaviour<engine::TrailRenderer>();
  trail.time = 0.3f;
  trail.startWidth = 0.35f;
  trail.startColor = glm::vec4(0.55f, 0.85f, 1.0f, 0.9f);
  trail.endColor = glm::vec4(0.3f, 0.5f, 1.0f, 0.0f);
  trail.minVertexDistance = 0.05f;
}

void BuildHero(World& world, const Meshes& m) {
  SceneObject& hero = world.CreateObject("Hero");
  hero.transform().SetPosition(glm::vec3(0.0f, 0.1f, 2.5f));
  // Only this child bobs, which keeps the health bar and the dust, attached to the hero itself,
  // steady.
  SceneObject& model = world.CreateObject("Model", &hero);
  auto& bob = model.AddBehaviour<DemoMotion>();
  bob.bobHeight = 0.12f;
  // The same speed as the limbs' swing. The bob rises twice per cycle, so there is one bounce for
  // each step.
  bob.bobSpeed = 11.0f;
  BuildFigure(world, m, model, Paint(0.20f, 0.50f, 0.95f), Paint(0.22f, 0.26f, 0.42f),
              Paint(1.0f, 0.80f, 0.64f), true);

  // Health bar over the head, facing the camera.
  SceneObject& bar = world.CreateObject("HpBar", &hero);
  bar.transform().SetLocalPosition(glm::vec3(0.0f, 3.0f, 0.0f));
  auto& back = bar.AddBehaviour<engine::SpriteRenderer>();
  back.size = glm::vec2(1.5f, 0.24f);
  back.shape = engine::Shape2D::RoundedRect;
  back.params = glm::vec4(0.12f, 0.0f, 0.0f, 0.0f);
  back.color = glm::vec4(0.1f, 0.1f, 0.15f, 0.8f);
  back.billboard = true;
  SceneObject& fillObject = world.CreateObject("Fill", &bar);
  fillObject.transform().SetLocalPosition(glm::vec3(-0.7f, 0.0f, 0.0f));
  auto& fill = fillObject.AddBehaviour<engine::SpriteRenderer>();
  // 0.75 is the health shown: 1.05 of a full 1.4. The pivot on the left edge keeps that end at
  // -0.7, so another share changes only the right end. The backing's 1.5 leaves a rim of 0.05.
  fill.size = glm::vec2(1.4f * 0.75f, 0.14f);
  fill.pivot = glm::vec2(0.0f, 0.5f);
  fill.shape = engine::Shape2D::RoundedRect;
  fill.params = glm::vec4(0.07f, 0.0f, 0.0f, 0.0f);
  fill.color = glm::vec4(0.35f, 0.92f, 0.40f, 1.0f);
  fill.billboard = true;
  // Both sprites lie at the same depth, so the order puts the fill over its backing.
  fill.sortingOrder = 1;

  SceneObject& dust = world.CreateObject("Dust", &hero);
  dust.transform().SetLocalPosition(glm::vec3(0.0f, 0.1f, -0.3f));
  dust.transform().SetLocalEulerAngles(glm::vec3(-60.0f, 0.0f, 0.0f));
  auto& fx = dust.AddBehaviour<engine::ParticleSystem>();
  fx.looping = true;
  // With lives of 0.5 to 0.8 s, 28 a second keeps about 18 puffs alive at once.
  fx.rateOverTime = 28.0f;
  fx.startSpeed = {0.8f, 1.8f};
  fx.startSize = {0.25f, 0.45f};
  fx.startLifetime = {0.5f, 0.8f};
  fx.coneAngle = 30.0f;
  fx.startColor = glm::vec4(1.0f, 0.96f, 0.88f, 0.7f);
  fx.sizeOverLifetime = engine::FloatCurve::Line(0.6f, 1.8f);
  fx.gravityModifier = -0.02f;
  fx.drag = 1.5f;
  fx.playOnAwake = true;
}

void BuildEnemy(World& world, const Meshes& m) {
  SceneObject& enemy = world.CreateObject("Enemy");
  enemy.transform().SetPosition(glm::vec3(0.0f, 0.1f, 19.0f));
  // Half a turn makes the enemy face the hero, who stands at a lower z.
  enemy.transform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
  BuildFigure(world, m, enemy, Paint(0.62f, 0.28f, 0.78f), Paint(0.30f, 0.18f, 0.40f),
              Paint(0.55f, 0.85f, 0.45f), false);
  SceneObject& hit = world.CreateObject("Hit", &enemy);
  hit.transform().SetLocalPosition(glm::vec3(0.0f, 1.4f, 0.0f));
  auto& fx = hit.AddBehaviour<engine::ParticleSystem>();
  fx.looping = true;
  fx.duration = 1.1f;
  // The burst comes 0.05 s into a loop of 1.1 s and its last spark dies by 0.85 s, so each hit is
  // followed by a short pause.
  fx.bursts = {{0.05f, 26}};
  fx.shape = engine::ParticleShape::Sphere;
  fx.shapeRadius = 0.3f;
  fx.startSpeed = {3.0f, 6.0f};
  fx.startSize = {0.15f, 0.32f};
  fx.startLifetime = {0.4f, 0.8f};
  fx.startColor = glm::vec4(1.0f, 0.7f, 0.2f, 1.0f);
  fx.startColor2 = glm::vec4(1.0f, 0.35f, 0.1f, 1.0f);
  fx.gravityModifier = 0.8f;
  fx.drag = 2.0f;
  fx.sizeOverLifetime = engine::FloatCurve::Line(1.0f, 0.2f);
  fx.blend = engine::ParticleBlend::Additive;
  fx.playOnAwake = true;
}

}  // namespace

void Build(World& world) {
  // Lives until the function returns, so every step below, the HUD included, runs inside the
  // scope.
  World::BuildScope scope(world);
  const Meshes meshes;
  BuildLighting(world);
  BuildGround(world, meshes);
  BuildScenery(world, meshes);
  BuildObstacles(world, meshes);
  BuildCoins(world, meshes);
  BuildHero(world, meshes);
  BuildEnemy(world, meshes);
  DemoHud::Build(world);
}

}  // namespace game::DemoScene
