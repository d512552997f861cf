/*
 * Builds the three boss golems as trees of empty joint nodes with simple meshes hung on them.
 * BuildGolem picks the glow colour, lays down Rig and Hips, and hands a Kit to one of three
 * builders. That builder hangs legs and torso on the hips, then head and arms on the torso, so
 * turning the torso carries head and arms along and leaves the legs standing. Joints take their
 * names from GolemRig, because animation finds them by name; the pieces below them only give shape
 * and can be changed freely.
 */
#include "game/content/bosses/BossModels.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/content/ContentKit.h"

namespace game::content {
namespace {

using engine::MeshPtr;
using engine::SceneObject;
using engine::World;
namespace P = engine::Primitives;

// Parts of one golem: vertex-coloured meshes on the shared body material, plus glowing bits.
struct Kit {
  World& w;
  // Held by reference, so a Kit must not outlive the caller's material pointer; BuildGolem keeps
  // its Kit on the stack for one build.
  const engine::MaterialPtr& body;
  engine::MaterialPtr glow;

  SceneObject& Piece(const char* name, const MeshPtr& mesh, SceneObject& parent,
                     const glm::vec3& at, const glm::vec3& scale,
                     const glm::vec3& euler = glm::vec3(0.0f)) {
    return Part(w, name, mesh, body, at, scale, &parent, euler);
  }
  // Same as Piece but on the glow material, so a change to the body's emission leaves eyes,
  // crystals and seams as they are.
  SceneObject& Glowing(const char* name, const MeshPtr& mesh, SceneObject& parent,
                       const glm::vec3& at, const glm::vec3& scale,
                       const glm::vec3& euler = glm::vec3(0.0f)) {
    return Part(w, name, mesh, glow, at, scale, &parent, euler);
  }
};

glm::vec4 Rgb(float r, float g, float b) {
  return {r, g, b, 1.0f};
}

// A blocky stone golem, grey-brown with moss on its shoulders and ember eyes.
void StoneGolem(Kit& k, SceneObject& hips) {
  // The box has sides of 1, so a piece's scale reads directly as its size: the thigh is 0.62 wide,
  // 1.0 tall and 0.66 deep.
  const MeshPtr stone = P::Box(glm::vec3(1.0f), Rgb(0.60f, 0.54f, 0.47f));
  const MeshPtr dark = P::Box(glm::vec3(1.0f), Rgb(0.42f, 0.37f, 0.33f));
  const MeshPtr moss = P::Box(glm::vec3(1.0f), Rgb(0.42f, 0.62f, 0.28f));
  const MeshPtr eye = P::Box();
  // Side -1 is the left, at negative x. The foot's underside lies 1.15 + 0.15 = 1.3 below the
  // joint, which is kHipHeight, so it rests on y 0.
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& leg =
        Node(k.w, side < 0 ? GolemRig::kLegL : GolemRig::kLegR, &hips, {side * 0.5f, 0, 0});
    k.Piece("Thigh", dark, leg, {0, -0.55f, 0}, {0.62f, 1.0f, 0.66f});
    k.Piece("Foot", stone, leg, {0, -1.15f, 0.1f}, {0.8f, 0.3f, 0.95f});
  }
  SceneObject& torso = Node(k.w, GolemRig::kTorso, &hips, {0, 0.1f, 0});
  k.Piece("Belly", dark, torso, {0, 0.35f, 0}, {1.5f, 0.7f, 1.0f});
  k.Piece("Chest", stone, torso, {0, 1.15f, 0}, {2.1f, 1.1f, 1.3f});
  // The chest's front face is at z 0.65 and the plate spans 0.57 to 0.67, so it stands 0.02 proud
  // instead of sharing a plane and flickering.
  k.Piece("Plate", dark, torso, {0, 1.2f, 0.62f}, {1.2f, 0.7f, 0.1f});
  SceneObject& head = Node(k.w, GolemRig::kHead, &torso, {0, 1.75f, 0.15f});
  k.Piece("Skull", stone, head, {0, 0.3f, 0}, {0.8f, 0.65f, 0.75f});
  k.Piece("Brow", dark, head, {0, 0.5f, 0.34f}, {0.85f, 0.14f, 0.12f});
  for (float x : {-0.18f, 0.18f})
    k.Glowing("Eye", eye, head, {x, 0.32f, 0.38f}, {0.14f, 0.1f, 0.05f});
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& arm =
        Node(k.w, side < 0 ? GolemRig::kArmL : GolemRig::kArmR, &torso, {side * 1.35f, 1.4f, 0});
    k.Piece("Shoulder", stone, arm, {0, 0.05f, 0}, {0.8f, 0.7f, 0.85f});
    // The shoulder's top is at 0.4 and the moss spans 0.39 to 0.49, so it sinks in by 0.01 and
    // leaves no gap.
    k.Piece("Moss", moss, arm, {0, 0.44f, 0}, {0.7f, 0.1f, 0.7f});
    k.Piece("Upper", dark, arm, {0, -0.6f, 0}, {0.55f, 0.9f, 0.6f});
    k.Piece("Fist", stone, arm, {0, -1.35f, 0.05f}, {0.85f, 0.75f, 0.85f});
  }
}

// A tall rounded golem of blue stone with cyan crystals growing from its shoulders and back.
void CrystalGolem(Kit& k, SceneObject& hips) {
  // A radius of 0.5 gives a diameter of 1, so scales still read as sizes, as with the boxes of the
  // other golems.
  const MeshPtr rock = P::Sphere(0.5f, 5, 8, Rgb(0.34f, 0.52f, 0.68f));
  const MeshPtr deep = P::Sphere(0.5f, 5, 8, Rgb(0.22f, 0.34f, 0.50f));
  const MeshPtr column = P::Cylinder(0.5f, 1.0f, 8, Rgb(0.30f, 0.46f, 0.62f));
  const MeshPtr crystal = P::Cone(0.5f, 1.0f, 5);
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& leg =
        Node(k.w, side < 0 ? GolemRig::kLegL : GolemRig::kLegR, &hips, {side * 0.42f, 0, 0});
    k.Piece("Thigh", column, leg, {0, -1.3f, 0}, {0.5f, 1.3f, 0.5f});
    k.Piece("Foot", deep, leg, {0, -1.2f, 0.1f}, {0.75f, 0.35f, 0.9f});
  }
  SceneObject& torso = Node(k.w, GolemRig::kTorso, &hips, {0, 0.05f, 0});
  k.Piece("Waist", column, torso, {0, 0, 0}, {1.0f, 0.8f, 0.8f});
  k.Piece("Chest", rock, torso, {0, 1.25f, 0}, {1.7f, 1.5f, 1.2f});
  for (const glm::vec3& at : {glm::vec3(-0.35f, 1.9f, -0.45f), glm::vec3(0.2f, 2.0f, -0.5f),
                              glm::vec3(0.0f, 1.5f, -0.6f)}) {
    // The -30 pitch leans the crystals backwards, and the roll comes from x: -0.35 gives -14
    // degrees, 0.2 gives 8 and the middle one stays at 0.
    k.Glowing("Crystal", crystal, torso, at, {0.3f, 0.9f, 0.3f}, {-30, 0, at.x * 40.0f});
  }
  SceneObject& head = Node(k.w, GolemRig::kHead, &torso, {0, 2.05f, 0.1f});
  k.Piece("Skull", rock, head, {0, 0.3f, 0}, {0.75f, 0.7f, 0.7f});
  k.Glowing("Visor", P::Box(), head, {0, 0.32f, 0.33f}, {0.5f, 0.09f, 0.06f});
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& arm =
        Node(k.w, side < 0 ? GolemRig::kArmL : GolemRig::kArmR, &torso, {side * 1.05f, 1.6f, 0});
    k.Piece("Shoulder", rock, arm, {0, 0, 0}, {0.8f, 0.8f, 0.8f});
    // The roll's sign is opposite to the side, which tips both shards outwards; the same sign
    // would cross them over the head.
    k.Glowing("Shard", crystal, arm, {side * 0.15f, 0.35f, 0}, {0.28f, 0.8f, 0.28f},
              {0, 0, -side * 25.0f});
    k.Piece("Elbow", deep, arm, {0, -0.75f, 0}, {0.5f, 0.6f, 0.5f});
    k.Piece("Fist", rock, arm, {0, -1.45f, 0.05f}, {0.75f, 0.75f, 0.75f});
  }
}

// A hunched golem of dark basalt with glowing magma seams, horns and huge fists.
void MagmaGolem(Kit& k, SceneObject& hips) {
  const MeshPtr basalt = P::Box(glm::vec3(1.0f), Rgb(0.24f, 0.20f, 0.24f));
  const MeshPtr ash = P::Box(glm::vec3(1.0f), Rgb(0.36f, 0.30f, 0.32f));
  const MeshPtr horn = P::Cone(0.5f, 1.0f, 6, Rgb(0.85f, 0.80f, 0.70f));
  const MeshPtr seam = P::Box();
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& leg =
        Node(k.w, side < 0 ? GolemRig::kLegL : GolemRig::kLegR, &hips, {side * 0.6f, 0, 0});
    k.Piece("Thigh", basalt, leg, {0, -0.55f, 0}, {0.7f, 0.9f, 0.7f});
    k.Piece("Foot", ash, leg, {0, -1.15f, 0.12f}, {0.85f, 0.3f, 1.0f});
  }
  // The 18 degree pitch makes the hunch. Head and arms are placed in this tilted frame, so their
  // offsets are not upright heights.
  SceneObject& torso = Node(k.w, GolemRig::kTorso, &hips, {0, 0.1f, 0}, {18, 0, 0});
  k.Piece("Belly", basalt, torso, {0, 0.4f, 0}, {1.6f, 0.8f, 1.2f});
  k.Piece("Chest", ash, torso, {0, 1.2f, -0.1f}, {2.3f, 1.0f, 1.5f});
  k.Piece("Hump", basalt, torso, {0, 1.6f, -0.45f}, {1.5f, 0.7f, 0.9f});
  k.Glowing("Seam", seam, torso, {0, 1.0f, 0.62f}, {1.6f, 0.12f, 0.06f});
  k.Glowing("Seam", seam, torso, {0.3f, 0.55f, 0.61f}, {0.1f, 0.7f, 0.06f});
  SceneObject& head = Node(k.w, GolemRig::kHead, &torso, {0, 1.55f, 0.55f});
  k.Piece("Skull", basalt, head, {0, 0.2f, 0}, {0.75f, 0.55f, 0.7f});
  k.Glowing("Mouth", seam, head, {0, 0.08f, 0.36f}, {0.45f, 0.08f, 0.04f});
  // Horns and arms share the loop as both are mirrored, but horns hang on the head and arms on the
  // torso.
  for (float side : {-1.0f, 1.0f}) {
    k.Piece("Horn", horn, head, {side * 0.38f, 0.5f, 0}, {0.22f, 0.6f, 0.22f},
            {0, 0, -side * 35.0f});
    SceneObject& arm =
        Node(k.w, side < 0 ? GolemRig::kArmL : GolemRig::kArmR, &torso, {side * 1.45f, 1.35f, 0});
    k.Piece("Shoulder", basalt, arm, {0, 0.05f, 0}, {0.9f, 0.8f, 0.9f});
    k.Piece("Upper", ash, arm, {0, -0.55f, 0}, {0.6f, 0.8f, 0.6f});
    k.Piece("Fist", basalt, arm, {0, -1.35f, 0.1f}, {1.1f, 1.0f, 1.1f});
    k.Glowing("Knuckles", seam, arm, {0, -1.3f, 0.66f}, {0.8f, 0.16f, 0.04f});
  }
}

}  // namespace

// A kind outside 1..3 gives the stone golem with its own glow. A new kind needs a colour in kGlow,
// a wider range check and a branch below; missing one of them leaves colour and shape out of step.
void BuildGolem(World& w, SceneObject& model, int kind, const engine::MaterialPtr& body) {
  static const glm::vec3 kGlow[3] = {
      {1.0f, 0.55f, 0.15f}, {0.45f, 0.95f, 1.0f}, {1.0f, 0.35f, 0.10f}};
  // Kinds count from 1 and the table from 0: kind 3 reads entry 2, while 0 or 7 becomes 1 and
  // reads entry 0.
  const glm::vec3 g = kGlow[(kind < 1 || kind > 3 ? 1 : kind) - 1];
  Kit k{w, body, Glow(g, g * 0.8f)};
  // Unlit keeps the glowing bits at full colour whichever way they face the light.
  k.glow->unlit = true;
  SceneObject& rig = Node(w, "Rig", &model);
  SceneObject& hips = Node(w, GolemRig::kHips, &rig, {0, GolemRig::kHipHeight, 0});
  if (kind == 2) {
    CrystalGolem(k, hips);
  } else if (kind == 3) {
    MagmaGolem(k, hips);
  } else {
    StoneGolem(k, hips);
  }
}

}  // namespace game::content
