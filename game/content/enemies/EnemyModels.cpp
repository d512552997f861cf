/*
 * Builds the six enemy models from shared unit meshes and flat-coloured materials. A builder
 * paints its materials, adds a pose node under the model, hangs torso and limbs below it and then
 * fits the visible parts; Limb and Eyes do the repeated work. The pose node stands at ground level
 * and carries the whole body, so death and lunge clips can move everything without touching the
 * model's own transform. Joints use EnemyRig names, and a body needs the joints that its clips in
 * EnemyAnimations.cpp move.
 */
#include "game/content/enemies/EnemyModels.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/content/ContentKit.h"

namespace game::content {
namespace {

using engine::MaterialPtr;
using engine::SceneObject;
using engine::World;
using R = EnemyRig;

// A limb hanging from its joint: an upper part and a differently coloured end (hand, hoof, boot).
SceneObject& Limb(World& w, const SharedMeshes& m, const char* name, SceneObject& parent,
                  const glm::vec3& joint, const glm::vec3& size, const MaterialPtr& upper,
                  const MaterialPtr& end, float endLength) {
  // The pivot sits at the joint and the boxes hang below it, so turning it swings the limb from
  // the shoulder or hip and not about its middle.
  SceneObject& pivot = Node(w, name, &parent, joint);
  // The whole limb is size.y long, end included, so endLength has to be smaller. A goblin leg of
  // 0.34 with a 0.1 boot gets a 0.24 upper part centred at -0.12 and a boot centred at -0.29, its
  // sole at -0.34.
  const float upperLength = size.y - endLength;
  Part(w, "Upper", m.box, upper, {0, -upperLength * 0.5f, 0}, {size.x, upperLength, size.z},
       &pivot);
  // The end is 12 percent thicker and 0.01 forward, so it shows as a hand or boot even where both
  // parts have one colour.
  Part(w, "End", m.box, end, {0, -upperLength - endLength * 0.5f, 0.01f},
       {size.x * 1.12f, endLength, size.z * 1.12f}, &pivot);
  // Callers hang weapons and shields on the pivot, which makes them follow the arm.
  return pivot;
}

// z has to put the eyes just in front of the skull's face, or they vanish inside it. The tilt is
// mirrored: a positive one lowers the outer corners, a negative one raises them for a scowl.
void Eyes(World& w, const SharedMeshes& m, SceneObject& head, const MaterialPtr& glow, float y,
          float z, float apart, const glm::vec3& size, float tilt = 0.0f) {
  for (float side : {-1.0f, 1.0f}) {
    Part(w, "Eye", m.box, glow, {side * apart, y, z}, size, &head, {0, 0, -side * tilt});
  }
}

}  // namespace

void BuildGoblin(World& w, const SharedMeshes& m, SceneObject& model) {
  const MaterialPtr skin = Paint({0.42f, 0.78f, 0.28f});
  const MaterialPtr vest = Paint({0.55f, 0.33f, 0.16f});
  const MaterialPtr dark = Paint({0.30f, 0.20f, 0.12f});
  const MaterialPtr eye = Glow({1.0f, 0.92f, 0.2f}, {0.6f, 0.5f, 0.05f});
  const MaterialPtr wood = Paint({0.62f, 0.42f, 0.22f});
  const MaterialPtr tooth = Paint({0.98f, 0.96f, 0.88f});

  SceneObject& pose = Node(w, R::kPose, &model);
  // The joint height equals the leg length, 0.34, which puts the soles at y 0. Changing one
  // without the other makes the goblin float or sink; the other legged bodies keep the same rule.
  Limb(w, m, R::kLegL, pose, {-0.12f, 0.34f, 0}, {0.17f, 0.34f, 0.19f}, dark, vest, 0.1f);
  Limb(w, m, R::kLegR, pose, {0.12f, 0.34f, 0}, {0.17f, 0.34f, 0.19f}, dark, vest, 0.1f);
  SceneObject& torso = Node(w, R::kTorso, &pose, {0, 0.34f, 0});
  Part(w, "Belly", m.box, skin, {0, 0.2f, 0}, {0.5f, 0.4f, 0.36f}, &torso);
  Part(w, "Vest", m.box, vest, {0, 0.24f, -0.01f}, {0.54f, 0.3f, 0.38f}, &torso);
  Part(w, "Belt", m.box, dark, {0, 0.04f, 0}, {0.54f, 0.08f, 0.38f}, &torso);

  SceneObject& head = Node(w, R::kHead, &torso, {0, 0.4f, 0});
  Part(w, "Skull", m.box, skin, {0, 0.19f, 0.02f}, {0.48f, 0.38f, 0.4f}, &head);
  for (float side : {-1.0f, 1.0f}) {
    // The quarter turn points the ear's long z axis, 0.3, out to its own side; without it both
    // ears would lie along the head.
    Part(w, "Ear", m.wedge, skin, {side * 0.34f, 0.24f, 0}, {0.12f, 0.1f, 0.3f}, &head,
         {0, side * 90.0f, 0});
  }
  // The skull's face is at 0.02 + 0.2 = 0.22 and the eyes span 0.215 to 0.235, so 0.015 of them
  // shows.
  Eyes(w, m, head, eye, 0.24f, 0.225f, 0.11f, {0.11f, 0.07f, 0.02f}, 12.0f);
  Part(w, "Nose", m.box, skin, {0, 0.14f, 0.25f}, {0.1f, 0.12f, 0.12f}, &head);
  Part(w, "Tooth", m.box, tooth, {-0.09f, 0.05f, 0.225f}, {0.05f, 0.06f, 0.02f}, &head);
  Part(w, "Tooth", m.box, tooth, {0.09f, 0.05f, 0.225f}, {0.05f, 0.06f, 0.02f}, &head);

  Limb(w, m, R::kArmL, torso, {-0.33f, 0.36f, 0}, {0.14f, 0.36f, 0.15f}, skin, skin, 0.1f);
  SceneObject& arm =
      Limb(w, m, R::kArmR, torso, {0.33f, 0.36f, 0}, {0.14f, 0.36f, 0.15f}, skin, skin, 0.1f);
  // The grip lies inside the hand, which spans -0.26 to -0.36. Pitched by 70 degrees the club
  // points forward; with the arm at its idle -25 it slants up at 45, and at the top of the blow,
  // -165, it points backwards.
  SceneObject& club = Node(w, "Club", &arm, {0, -0.33f, 0.03f}, {70, 0, 0});
  Part(w, "Handle", m.box, wood, {0, 0.16f, 0}, {0.07f, 0.4f, 0.07f}, &club);
  Part(w, "Head", m.cylinder, wood, {0, 0.34f, 0}, {0.2f, 0.3f, 0.2f}, &club);
  Part(w, "Band", m.cylinder, dark, {0, 0.42f, 0}, {0.22f, 0.05f, 0.22f}, &club);
}

void BuildKnight(World& w, const SharedMeshes& m, SceneObject& model) {
  const MaterialPtr steel = Paint({0.70f, 0.74f, 0.82f});
  const MaterialPtr darkSteel = Paint({0.40f, 0.43f, 0.52f});
  const MaterialPtr red = Paint({0.86f, 0.16f, 0.18f});
  const MaterialPtr gold = Glow({1.0f, 0.80f, 0.25f}, {0.25f, 0.18f, 0.0f});
  const MaterialPtr slit = Glow({1.0f, 0.35f, 0.2f}, {0.7f, 0.2f, 0.05f});
  const MaterialPtr blade = Paint({0.88f, 0.92f, 0.98f});

  SceneObject& pose = Node(w, R::kPose, &model);
  Limb(w, m, R::kLegL, pose, {-0.13f, 0.52f, 0}, {0.18f, 0.52f, 0.2f}, darkSteel, steel, 0.14f);
  Limb(w, m, R::kLegR, pose, {0.13f, 0.52f, 0}, {0.18f, 0.52f, 0.2f}, darkSteel, steel, 0.14f);
  SceneObject& torso = Node(w, R::kTorso, &pose, {0, 0.52f, 0});
  Part(w, "Chest", m.box, steel, {0, 0.27f, 0}, {0.5f, 0.52f, 0.32f}, &torso);
  // Moved forward by 0.02 at the chest's own depth, the cloth shows in front, at 0.18 against
  // 0.16, and stays hidden at the back.
  Part(w, "Tabard", m.box, red, {0, 0.16f, 0.02f}, {0.4f, 0.46f, 0.32f}, &torso);
  Part(w, "Belt", m.box, gold, {0, 0.05f, 0}, {0.52f, 0.06f, 0.34f}, &torso);
  for (float side : {-1.0f, 1.0f}) {
    Part(w, "Pauldron", m.box, darkSteel, {side * 0.3f, 0.5f, 0}, {0.2f, 0.12f, 0.3f}, &torso);
  }

  SceneObject& head = Node(w, R::kHead, &torso, {0, 0.54f, 0});
  Part(w, "Helm", m.box, steel, {0, 0.18f, 0}, {0.34f, 0.36f, 0.34f}, &head);
  Part(w, "Visor", m.box, slit, {0, 0.2f, 0.172f}, {0.26f, 0.05f, 0.01f}, &head);
  Part(w, "Crest", m.box, red, {0, 0.42f, -0.04f}, {0.07f, 0.16f, 0.38f}, &head);
  Part(w, "Plume", m.wedge, red, {0, 0.38f, -0.28f}, {0.07f, 0.2f, 0.2f}, &head, {0, 180, 0});

  // The shield covers the left side of the body, the sword rests in the right hand.
  SceneObject& armL = Limb(w, m, R::kArmL, torso, {-0.33f, 0.46f, 0}, {0.14f, 0.44f, 0.16f},
                           darkSteel, steel, 0.12f);
  // A child of the arm, so the attack clip, which lifts the left arm to -60, raises the shield as
  // well.
  SceneObject& shield = Node(w, "Shield", &armL, {-0.04f, -0.3f, 0.2f});
  Part(w, "Board", m.box, red, {0, 0, 0}, {0.56f, 0.74f, 0.07f}, &shield);
  // The rim is a larger plate set slightly behind the board: 0.62 by 0.8 against 0.56 by 0.74
  // leaves a gold border of 0.03 all round, while the board's face stays 0.02 in front.
  Part(w, "Rim", m.box, gold, {0, 0, -0.01f}, {0.62f, 0.8f, 0.05f}, &shield);
  Part(w, "Bar", m.box, gold, {0, 0, 0.04f}, {0.1f, 0.7f, 0.02f}, &shield);
  Part(w, "Bar", m.box, gold, {0, 0.1f, 0.04f}, {0.52f, 0.1f, 0.02f}, &shield);
  SceneObject& armR = Limb(w, m, R::kArmR, torso, {0.33f, 0.46f, 0}, {0.14f, 0.44f, 0.16f},
                           darkSteel, steel, 0.12f);
  // At 80 degrees the blade is nearly square to the arm, so it points ahead when the arm hangs
  // down.
  SceneObject& sword = Node(w, "Sword", &armR, {0, -0.42f, 0.03f}, {80, 0, 0});
  Part(w, "Guard", m.box, gold, {0, 0.06f, 0}, {0.24f, 0.05f, 0.06f}, &sword);
  Part(w, "Blade", m.box, blade, {0, 0.42f, 0}, {0.08f, 0.66f, 0.03f}, &sword);
}

void BuildBoar(World& w, const SharedMeshes& m, SceneObject& model) {
  const MaterialPtr hide = Paint({0.60f, 0.38f, 0.22f});
  const MaterialPtr mane = Paint({0.28f, 0.17f, 0.10f});
  const MaterialPtr snout = Paint({0.86f, 0.58f, 0.50f});
  const MaterialPtr hoof = Paint({0.20f, 0.14f, 0.10f});
  const MaterialPtr tusk = Paint({1.0f, 0.98f, 0.90f});
  const MaterialPtr eye = Glow({1.0f, 0.2f, 0.15f}, {0.8f, 0.1f, 0.05f});

  SceneObject& pose = Node(w, R::kPose, &model);
  SceneObject& torso = Node(w, R::kTorso, &pose, {0, 0.56f, 0});
  Part(w, "Body", m.box, hide, {0, 0, 0}, {0.62f, 0.52f, 0.92f}, &torso);
  Part(w, "Mane", m.box, mane, {0, 0.3f, 0.06f}, {0.22f, 0.14f, 0.78f}, &torso);
  Part(w, "Hump", m.box, mane, {0, 0.2f, 0.28f}, {0.5f, 0.2f, 0.32f}, &torso);
  Part(w, "Tail", m.box, mane, {0, 0.12f, -0.5f}, {0.06f, 0.2f, 0.08f}, &torso, {-30, 0, 0});

  // The joint is at the body's front face, half of its 0.92 length, so the head tosses from the
  // neck.
  SceneObject& head = Node(w, R::kHead, &torso, {0, 0.04f, 0.46f});
  Part(w, "Skull", m.box, hide, {0, 0, 0.16f}, {0.46f, 0.42f, 0.36f}, &head);
  Part(w, "Snout", m.box, snout, {0, -0.06f, 0.4f}, {0.28f, 0.2f, 0.16f}, &head);
  for (float side : {-1.0f, 1.0f}) {
    // Rolled against the side's sign, so the tusks spread outwards.
    Part(w, "Tusk", m.cone, tusk, {side * 0.17f, -0.12f, 0.38f}, {0.07f, 0.24f, 0.07f}, &head,
         {0, 0, -side * 18.0f});
    Part(w, "Ear", m.wedge, mane, {side * 0.2f, 0.26f, 0.06f}, {0.12f, 0.14f, 0.12f}, &head,
         {-40, 0, 0});
  }
  // The negative tilt raises the outer corners of the eyes, unlike the other bodies that use Eyes.
  Eyes(w, m, head, eye, 0.08f, 0.345f, 0.13f, {0.08f, 0.06f, 0.02f}, -15.0f);

  const glm::vec3 leg(0.15f, 0.4f, 0.16f);
  // The legs hang from the torso here, not from the pose, so they follow its pitch in the run. The
  // joints are at 0.56 - 0.16 = 0.4, the length of a leg, which sets the hooves on the ground.
  Limb(w, m, R::kLegL, torso, {-0.2f, -0.16f, 0.3f}, leg, hide, hoof, 0.1f);
  Limb(w, m, R::kLegR, torso, {0.2f, -0.16f, 0.3f}, leg, hide, hoof, 0.1f);
  Limb(w, m, R::kLegBL, torso, {-0.2f, -0.16f, -0.3f}, leg, hide, hoof, 0.1f);
  Limb(w, m, R::kLegBR, torso, {0.2f, -0.16f, -0.3f}, leg, hide, hoof, 0.1f);
}

void BuildImp(World& w, const SharedMeshes& m, SceneObject& model) {
  const MaterialPtr skin = Paint({0.58f, 0.30f, 0.78f});
  const MaterialPtr dark = Paint({0.30f, 0.16f, 0.44f});
  const MaterialPtr scarf = Paint({1.0f, 0.55f, 0.12f});
  const MaterialPtr horn = Paint({0.98f, 0.92f, 0.74f});
  const MaterialPtr eye = Glow({0.5f, 1.0f, 0.4f}, {0.3f, 0.8f, 0.2f});
  const MaterialPtr blade = Paint({0.86f, 0.90f, 0.96f});

  SceneObject& pose = Node(w, R::kPose, &model);
  Limb(w, m, R::kLegL, pose, {-0.1f, 0.52f, 0}, {0.12f, 0.52f, 0.14f}, dark, dark, 0.1f);
  Limb(w, m, R::kLegR, pose, {0.1f, 0.52f, 0}, {0.12f, 0.52f, 0.14f}, dark, dark, 0.1f);
  SceneObject& torso = Node(w, R::kTorso, &pose, {0, 0.52f, 0});
  Part(w, "Chest", m.box, skin, {0, 0.22f, 0}, {0.34f, 0.42f, 0.24f}, &torso);
  Part(w, "Scarf", m.box, scarf, {0, 0.42f, 0}, {0.38f, 0.09f, 0.28f}, &torso);
  // The loose end of the scarf, not a limb: it has no joint of its own and moves with the torso.
  Part(w, "Tail", m.box, scarf, {0.06f, 0.36f, -0.26f}, {0.1f, 0.06f, 0.34f}, &torso, {-20, 10, 0});

  SceneObject& head = Node(w, R::kHead, &torso, {0, 0.46f, 0.02f});
  Part(w, "Skull", m.box, skin, {0, 0.15f, 0}, {0.32f, 0.3f, 0.3f}, &head);
  for (float side : {-1.0f, 1.0f}) {
    Part(w, "Horn", m.cone, horn, {side * 0.12f, 0.28f, -0.02f}, {0.09f, 0.3f, 0.09f}, &head,
         {0, 0, -side * 22.0f});
  }
  Eyes(w, m, head, eye, 0.17f, 0.152f, 0.075f, {0.08f, 0.05f, 0.02f}, 18.0f);

  // Both arms carry a dagger because the imp's attack strikes with left and right in turn. The
  // names in the pairs are the joints that clip moves, so they must stay matched with their sides.
  for (auto [name, x] : {std::pair{R::kArmL, -0.23f}, std::pair{R::kArmR, 0.23f}}) {
    SceneObject& arm =
        Limb(w, m, name, torso, {x, 0.38f, 0}, {0.1f, 0.5f, 0.11f}, skin, dark, 0.1f);
    SceneObject& dagger = Node(w, "Dagger", &arm, {0, -0.48f, 0.02f}, {80, 0, 0});
    Part(w, "Blade", m.box, blade, {0, 0.2f, 0}, {0.06f, 0.32f, 0.02f}, &dagger);
    Part(w, "Guard", m.box, scarf, {0, 0.03f, 0}, {0.14f, 0.04f, 0.04f}, &dagger);
  }
}

void BuildTroll(World& w, const SharedMeshes& m, SceneObject& model) {
  const MaterialPtr skin = Paint({0.36f, 0.56f, 0.86f});
  const MaterialPtr belly = Paint({0.62f, 0.76f, 0.96f});
  const MaterialPtr cloth = Paint({0.50f, 0.34f, 0.18f});
  const MaterialPtr stone = Paint({0.52f, 0.52f, 0.56f});
  const MaterialPtr wood = Paint({0.44f, 0.30f, 0.18f});
  const MaterialPtr tusk = Paint({1.0f, 0.97f, 0.88f});
  const MaterialPtr eye = Glow({1.0f, 0.5f, 0.1f}, {0.7f, 0.3f, 0.0f});

  SceneObject& pose = Node(w, R::kPose, &model);
  Limb(w, m, R::kLegL, pose, {-0.2f, 0.6f, 0}, {0.26f, 0.6f, 0.28f}, skin, skin, 0.14f);
  Limb(w, m, R::kLegR, pose, {0.2f, 0.6f, 0}, {0.26f, 0.6f, 0.28f}, skin, skin, 0.14f);
  SceneObject& torso = Node(w, R::kTorso, &pose, {0, 0.6f, 0});
  Part(w, "Chest", m.box, skin, {0, 0.38f, -0.02f}, {0.86f, 0.66f, 0.5f}, &torso);
  // The belly's front is at 0.28 and the chest's at 0.23, so the lighter patch bulges out by 0.05.
  Part(w, "Belly", m.box, belly, {0, 0.26f, 0.06f}, {0.6f, 0.42f, 0.44f}, &torso);
  Part(w, "Cloth", m.box, cloth, {0, 0.04f, 0}, {0.78f, 0.22f, 0.48f}, &torso);

  SceneObject& head = Node(w, R::kHead, &torso, {0, 0.7f, 0.06f});
  Part(w, "Skull", m.box, skin, {0, 0.14f, 0}, {0.38f, 0.3f, 0.34f}, &head);
  Part(w, "Jaw", m.box, skin, {0, 0.02f, 0.05f}, {0.44f, 0.14f, 0.34f}, &head);
  Part(w, "Brow", m.box, cloth, {0, 0.24f, 0.15f}, {0.4f, 0.06f, 0.06f}, &head);
  for (float side : {-1.0f, 1.0f}) {
    Part(w, "Tusk", m.cone, tusk, {side * 0.14f, 0.06f, 0.2f}, {0.06f, 0.16f, 0.06f}, &head);
  }
  Eyes(w, m, head, eye, 0.18f, 0.172f, 0.09f, {0.08f, 0.05f, 0.02f}, 10.0f);

  // The arm's inner side is at 0.54 - 0.12 = 0.42 and the chest ends at 0.43, so they overlap by
  // 0.01 and no gap opens at the shoulder. The hands take the belly's colour.
  Limb(w, m, R::kArmL, torso, {-0.54f, 0.6f, 0}, {0.24f, 0.72f, 0.26f}, skin, belly, 0.2f);
  SceneObject& arm =
      Limb(w, m, R::kArmR, torso, {0.54f, 0.6f, 0}, {0.24f, 0.72f, 0.26f}, skin, belly, 0.2f);
  SceneObject& hammer = Node(w, "Hammer", &arm, {0, -0.66f, 0.04f}, {70, 0, 0});
  Part(w, "Handle", m.box, wood, {0, 0.3f, 0}, {0.09f, 0.8f, 0.09f}, &hammer);
  // The handle ends at 0.3 + 0.4 = 0.7, the middle of the stone, which spans 0.55 to 0.85, so the
  // two stay joined.
  Part(w, "Head", m.box, stone, {0, 0.7f, 0}, {0.5f, 0.3f, 0.32f}, &hammer);
}

void BuildBomb(World& w, const SharedMeshes& m, SceneObject& model) {
  const MaterialPtr shell = Paint({0.16f, 0.16f, 0.20f});
  const MaterialPtr band = Paint({0.90f, 0.22f, 0.16f});
  const MaterialPtr white = Paint({1.0f, 1.0f, 1.0f});
  const MaterialPtr pupil = Paint({0.05f, 0.05f, 0.05f});
  const MaterialPtr feet = Paint({0.95f, 0.55f, 0.12f});
  const MaterialPtr rope = Paint({0.72f, 0.56f, 0.34f});
  const MaterialPtr spark = Glow({1.0f, 0.85f, 0.3f}, {1.0f, 0.6f, 0.1f});

  SceneObject& pose = Node(w, R::kPose, &model);
  // The feet are single blocks without a leg, so Limb is not used. The joint is at the top of the
  // foot, 0.12 up, and the block hangs down to y 0, with the toes reaching forward.
  for (auto [name, x] : {std::pair{R::kLegL, -0.18f}, std::pair{R::kLegR, 0.18f}}) {
    SceneObject& foot = Node(w, name, &pose, {x, 0.12f, 0});
    Part(w, "Foot", m.box, feet, {0, -0.06f, 0.06f}, {0.18f, 0.12f, 0.26f}, &foot);
  }
  // Face, cap and fuse all hang from the torso, so they swell with the shell when the attack
  // scales it; the feet are on the pose and keep their size. There is no head or arm joint, and
  // the bomb's clips use none.
  SceneObject& torso = Node(w, R::kTorso, &pose, {0, 0.55f, 0});
  // With a diameter of 0.86 the shell's lowest point is at 0.55 - 0.43 = 0.12, just touching the
  // tops of the feet.
  Part(w, "Shell", m.sphere, shell, {0, 0, 0}, glm::vec3(0.86f), &torso);
  Part(w, "Band", m.cylinder, band, {0, -0.08f, 0}, {0.9f, 0.14f, 0.9f}, &torso);
  Part(w, "Cap", m.cylinder, shell, {0, 0.36f, 0}, {0.3f, 0.12f, 0.3f}, &torso);
  for (float side : {-1.0f, 1.0f}) {
    Part(w, "Eye", m.box, white, {side * 0.15f, 0.12f, 0.38f}, {0.16f, 0.14f, 0.04f}, &torso,
         {0, 0, side * 15.0f});
    // The white ends at z 0.40 and the pupil at 0.415, so it shows in front. It is also 0.02
    // nearer the middle, which gives a slight squint.
    Part(w, "Pupil", m.box, pupil, {side * 0.13f, 0.1f, 0.405f}, {0.07f, 0.07f, 0.02f}, &torso);
    // The roll has the side's own sign, so the outer ends go up and the inner ones down into a
    // frown.
    Part(w, "Brow", m.box, pupil, {side * 0.15f, 0.24f, 0.39f}, {0.2f, 0.05f, 0.03f}, &torso,
         {0, 0, side * 25.0f});
  }
  SceneObject& fuse = Node(w, R::kFuse, &torso, {0, 0.47f, 0});
  // The rope's own 14 degrees add to the fuse joint's swing of -14 to 14 in the idle clip, so it
  // moves between upright and 28 degrees.
  Part(w, "Rope", m.cylinder, rope, {0, 0, 0}, {0.06f, 0.22f, 0.06f}, &fuse, {0, 0, 14});
  // Set a little to the -x side because the rope leans that way; a new rope angle or length needs
  // a new place for the spark.
  Part(w, "Spark", m.sphere, spark, {-0.05f, 0.24f, 0}, glm::vec3(0.13f), &fuse);
}

}  // namespace game::content
