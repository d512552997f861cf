/*
 * Builds the golem's animation clips in code and joins them into one animator controller. Each
 * clip function keys rotations and hip heights on the parts named by GolemRig, and
 * MakeGolemController gives each clip a state. The attacks and turns start from any state on a
 * trigger and fall back to Idle when their clip ends, while death is held by a bool that blocks
 * the others. The clips share a rest pose, arms 6 degrees out and hips at kHip, so changing it in
 * one means changing it in all.
 */
#include "game/content/bosses/BossAnimations.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "game/content/bosses/BossModels.h"
#include "game/shell/KeyBoolTrigger.h"

namespace game::content {
namespace {

using engine::AnimationClip;
using engine::WrapMode;
using Clip = std::shared_ptr<AnimationClip>;
using K = KeyBoolTrigger;
using R = GolemRig;

// Hip keys hold the full height, not an offset, so every pose is written around this value; a key
// of plain 0 would drop the body to the floor.
constexpr float kHip = R::kHipHeight;
constexpr float kHit = GolemClipTimes::kImpact;
constexpr float kEnd = GolemClipTimes::kAttackLength;

Clip Make(const char* name, float length, WrapMode wrap = WrapMode::Once) {
  return std::make_shared<AnimationClip>(name, length, wrap);
}

Clip Idle() {
  Clip c = Make("Idle", 2.0f, WrapMode::Loop);
  // The first and last keys are equal in every track, so the loop closes without a jump.
  c->Rotation(R::kTorso, {{0, {0, 0, 0}}, {1.0f, {4, 0, 0}}, {2.0f, {0, 0, 0}}})
      .Rotation(R::kArmL, {{0, {0, 0, -6}}, {1.0f, {6, 0, -10}}, {2.0f, {0, 0, -6}}})
      .Rotation(R::kArmR, {{0, {0, 0, 6}}, {1.0f, {6, 0, 10}}, {2.0f, {0, 0, 6}}})
      .Position(R::kHips, {{0, {0, kHip, 0}}, {1.0f, {0, kHip - 0.06f, 0}}, {2.0f, {0, kHip, 0}}});
  return c;
}

// Both fists raised overhead, then brought down on the floor in front: the wedge.
Clip Slam() {
  Clip c = Make("Slam", kEnd);
  for (const char* arm : {R::kArmL, R::kArmR}) {
    // Compares pointers, not text, which works because `arm` is taken from these same constants.
    // The sign mirrors the roll: -6 for the left arm at rest, 6 for the right.
    const float side = arm == R::kArmL ? -1.0f : 1.0f;
    // A slow lift to 1.15 s, then 120 degrees of swing in the 0.4 s up to kHit. The equal keys at
    // kHit and 1.8 hold the blow before the arms recover by kEnd. Torso and hips use the same
    // times and must move with them.
    c->Rotation(arm, {{0, {0, 0, side * 6}},
                      {1.15f, {-175, 0, side * 12}},
                      {kHit, {-55, 0, side * 4}},
                      {1.8f, {-55, 0, side * 4}},
                      {kEnd, {0, 0, side * 6}}});
  }
  c->Rotation(R::kTorso, {{0, {0, 0, 0}},
                          {1.15f, {-14, 0, 0}},
                          {kHit, {32, 0, 0}},
                          {1.8f, {32, 0, 0}},
                          {kEnd, {0, 0, 0}}})
      .Rotation(R::kHead,
                {{0, {0, 0, 0}}, {1.15f, {-10, 0, 0}}, {kHit, {-20, 0, 0}}, {kEnd, {0, 0, 0}}})
      .Position(R::kHips, {{0, {0, kHip, 0}},
                           {1.15f, {0, kHip + 0.1f, 0}},
                           {kHit, {0, kHip - 0.25f, 0}},
                           {1.8f, {0, kHip - 0.25f, 0}},
                           {kEnd, {0, kHip, 0}}})
      .AddEvent(kEnd, "EndAttack");
  return c;
}

// Arms thrown wide, a heavy hop and a stomp that rings out all round: the ring.
Clip Stomp() {
  // Crouch at 0.6 s, top of the hop at 1.2 s, landing at kHit. The hips fall from kHip + 0.9 to
  // kHip - 0.3, which is 1.2 units in 0.35 s, and that gives the stomp its weight.
  Clip c = Make("Stomp", kEnd);
  for (const char* arm : {R::kArmL, R::kArmR}) {
    const float side = arm == R::kArmL ? -1.0f : 1.0f;
    c->Rotation(arm, {{0, {0, 0, side * 6}},
                      {0.6f, {0, 0, side * 20}},
                      {1.2f, {-20, 0, side * 95}},
                      {kHit, {10, 0, side * 35}},
                      {1.8f, {10, 0, side * 35}},
                      {kEnd, {0, 0, side * 6}}});
  }
  c->Rotation(R::kLegL, {{0, {0, 0, 0}},
                         {0.6f, {-25, 0, 0}},
                         {1.2f, {-40, 0, -10}},
                         {kHit, {0, 0, -8}},
                         {kEnd, {0, 0, 0}}})
      .Rotation(R::kLegR, {{0, {0, 0, 0}},
                           {0.6f, {-25, 0, 0}},
                           {1.2f, {-40, 0, 10}},
                           {kHit, {0, 0, 8}},
                           {kEnd, {0, 0, 0}}})
      .Rotation(R::kTorso, {{0, {0, 0, 0}},
                            {0.6f, {15, 0, 0}},
                            {1.2f, {-12, 0, 0}},
                            {kHit, {22, 0, 0}},
                            {1.8f, {22, 0, 0}},
                            {kEnd, {0, 0, 0}}})
      .Position(R::kHips, {{0, {0, kHip, 0}},
                           {0.6f, {0, kHip - 0.3f, 0}},
                           {1.2f, {0, kHip + 0.9f, 0}},
                           {kHit, {0, kHip - 0.3f, 0}},
                           {1.8f, {0, kHip - 0.3f, 0}},
                           {kEnd, {0, kHip, 0}}})
      .AddEvent(kEnd, "EndAttack");
  return c;
}

// A heavy shuffle back to face the hero.
Clip Turn(const char* name, float side) {
  Clip c = Make(name, 0.3f);
  // The hips swing out and come back to zero, so the clip leaves no lasting turn; the real change
  // of heading has to come from outside it. `side` mirrors the hips only, and the legs step alike
  // both ways.
  c->Rotation(R::kHips, {{0, {0, 0, 0}}, {0.15f, {0, side * 14, side * 4}}, {0.3f, {0, 0, 0}}})
      .Rotation(R::kLegL, {{0, {0, 0, 0}}, {0.15f, {-20, 0, 0}}, {0.3f, {0, 0, 0}}})
      .Rotation(R::kLegR, {{0, {0, 0, 0}}, {0.15f, {15, 0, 0}}, {0.3f, {0, 0, 0}}});
  return c;
}

Clip Die() {
  Clip c = Make("Die", 1.2f);
  // The last keys do not return to rest: the body stays folded with the hips at 0.5, and no
  // transition leads from Die back to Idle.
  c->Rotation(R::kTorso, {{0, {0, 0, 0}}, {0.4f, {-25, 0, 8}}, {1.2f, {60, 0, 15}}})
      .Rotation(R::kHead, {{0, {0, 0, 0}}, {1.2f, {35, 0, 0}}})
      .Rotation(R::kArmL, {{0, {0, 0, -6}}, {0.4f, {-60, 0, -50}}, {1.2f, {-80, 0, -20}}})
      .Rotation(R::kArmR, {{0, {0, 0, 6}}, {0.4f, {-60, 0, 50}}, {1.2f, {-80, 0, 20}}})
      .Rotation(R::kLegL, {{0, {0, 0, 0}}, {1.2f, {-80, 0, 0}}})
      .Rotation(R::kLegR, {{0, {0, 0, 0}}, {1.2f, {-80, 0, 0}}})
      .Position(R::kHips, {{0, {0, kHip, 0}}, {0.4f, {0, kHip + 0.1f, 0}}, {1.2f, {0, 0.5f, 0}}});
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MakeGolemController() {
  auto c = std::make_shared<engine::AnimatorController>("Golem");
  for (const std::string* trigger : {&K::bossAtk1, &K::bossAtk2, &K::bossTurnL, &K::bossTurnR}) {
    c->AddTrigger(*trigger);
  }
  // A bool rather than a trigger, so it stays set after Die has begun and keeps the IfNot
  // conditions below false.
  c->AddBool(K::bossDie);
  c->AddState("Idle", Idle());
  c->AddState("Slam", Slam());
  c->AddState("Stomp", Stomp());
  c->AddState("TurnL", Turn("TurnL", 1.0f));
  c->AddState("TurnR", Turn("TurnR", -1.0f));
  c->AddState("Die", Die());

  c->AddAnyStateTransition("Die").If(K::bossDie).Fade(0.1f);
  c->AddAnyStateTransition("Slam").If(K::bossAtk1).IfNot(K::bossDie).Fade(0.15f);
  c->AddAnyStateTransition("Stomp").If(K::bossAtk2).IfNot(K::bossDie).Fade(0.15f);
  c->AddAnyStateTransition("TurnL").If(K::bossTurnL).IfNot(K::bossDie).Fade(0.08f);
  c->AddAnyStateTransition("TurnR").If(K::bossTurnR).IfNot(K::bossDie).Fade(0.08f);
  for (const char* state : {"Slam", "Stomp", "TurnL", "TurnR"}) {
    // The exit time is a fraction of the clip, so 1.0 lets a 2 s attack and a 0.3 s turn both
    // finish first.
    c->AddTransition(state, "Idle").ExitTime(1.0f).Fade(0.2f);
  }
  return c;
}

}  // namespace game::content
