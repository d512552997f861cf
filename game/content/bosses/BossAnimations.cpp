/*
 * Builds the animator graph that drives a golem boss and the keyframed clips it plays. Each row of
 * the attack table yields one state: its flags give the blow time, the drawn keys are shifted to
 * that time, and the same flags become the conditions for entering the state. Clips address body
 * parts by the GolemRig names, so those must match the model. Attack clips start and end in the
 * idle rest pose (arms at 6 degrees, hips at standing height), which keeps the fades to and from
 * Idle small.
 */
#include "game/content/bosses/BossAnimations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

// Hip position keys are absolute heights, not offsets, so every one is written relative to this
// standing height.
constexpr float kHip = R::kHipHeight;
// Event time shared by all attack clips, however late their blow. The wide stomps strike at about
// 2.18 s or later, so theirs is raised before the blow lands.
constexpr float kEnd = GolemClipTimes::kAttackLength;
// The attack clips were drawn for a blow at 1.55 s and an end at 2.0 s; Shift moves them.
constexpr float kBaseHit = 1.55f;
// The 0.45 s between these two must stay equal to GolemClipTimes::kAfterImpact, or the shifted
// last key no longer falls on the clip's end.
constexpr float kBaseEnd = 2.0f;

Clip Make(const char* name, float length, WrapMode wrap = WrapMode::Once) {
  return std::make_shared<AnimationClip>(name, length, wrap);
}

Clip Idle() {
  Clip c = Make("Idle", 2.0f, WrapMode::Loop);
  // First and last keys are equal on every track, so the loop closes without a jump.
  c->Rotation(R::kTorso, {{0, {0, 0, 0}}, {1.0f, {4, 0, 0}}, {2.0f, {0, 0, 0}}})
      .Rotation(R::kArmL, {{0, {0, 0, -6}}, {1.0f, {6, 0, -10}}, {2.0f, {0, 0, -6}}})
      .Rotation(R::kArmR, {{0, {0, 0, 6}}, {1.0f, {6, 0, 10}}, {2.0f, {0, 0, 6}}})
      .Position(R::kHips, {{0, {0, kHip, 0}}, {1.0f, {0, kHip - 0.06f, 0}}, {2.0f, {0, kHip, 0}}});
  return c;
}

// The keys of an attack clip written for a blow at 1.55 s, moved so it lands at `hit`: the keys
// up to `holdFrom` stay, the pose there is held, and the rest comes later by the difference.
std::vector<engine::Keyframe> Shift(std::vector<engine::Keyframe> keys, float holdFrom, float hit) {
  // For a blow at 1.75 s this is 0.2. Should it be negative, no hold is added and the later keys
  // move earlier, so `hit` must not pull them past `holdFrom`.
  const float d = hit - kBaseHit;
  std::vector<engine::Keyframe> out;
  for (const engine::Keyframe& k : keys) {
    if (k.time <= holdFrom + 1e-4f) {
      out.push_back(k);
      // The second copy of the pose makes the hold. With holdFrom 1.15 and hit 1.75, keys at 0,
      // 1.15, 1.55, 1.8 and 2.0 become 0, 1.15, 1.35, 1.75, 2.0 and 2.2. Without a key at
      // `holdFrom` nothing is held and the move into the next pose is merely stretched.
      if (d > 0.0f && std::abs(k.time - holdFrom) < 1e-4f) out.push_back({k.time + d, k.value});
    } else {
      out.push_back({k.time + d, k.value});
    }
  }
  return out;
}

// Both fists raised overhead, held, then brought down on the floor in front: the wedge.
Clip Slam(const char* name, float hit) {
  Clip c = Make(name, GolemClipTimes::Length(hit));
  // Must be the time of a key in every track below, since each passes it to Shift as the start of
  // the hold.
  constexpr float kUp = 1.15f;
  for (const char* arm : {R::kArmL, R::kArmR}) {
    // Compares pointers, not text, which works because the loop takes its names from the same R
    // constants. The sign mirrors the sideways angles for the left arm.
    const float side = arm == R::kArmL ? -1.0f : 1.0f;
    c->Rotation(arm, Shift({{0, {0, 0, side * 6}},
                            {kUp, {-175, 0, side * 12}},
                            {kBaseHit, {-55, 0, side * 4}},
                            {1.8f, {-55, 0, side * 4}},
                            {kBaseEnd, {0, 0, side * 6}}},
                           kUp, hit));
  }
  // The head has no key at 1.8 s, so it starts to rise right after the blow while torso, arms and
  // hips stay down a little longer.
  c->Rotation(R::kTorso, Shift({{0, {0, 0, 0}},
                                {kUp, {-14, 0, 0}},
                                {kBaseHit, {32, 0, 0}},
                                {1.8f, {32, 0, 0}},
                                {kBaseEnd, {0, 0, 0}}},
                               kUp, hit))
      .Rotation(R::kHead, Shift({{0, {0, 0, 0}},
                                 {kUp, {-10, 0, 0}},
                                 {kBaseHit, {-20, 0, 0}},
                                 {kBaseEnd, {0, 0, 0}}},
                                kUp, hit))
      .Position(R::kHips, Shift({{0, {0, kHip, 0}},
                                 {kUp, {0, kHip + 0.1f, 0}},
                                 {kBaseHit, {0, kHip - 0.25f, 0}},
                                 {1.8f, {0, kHip - 0.25f, 0}},
                                 {kBaseEnd, {0, kHip, 0}}},
                                kUp, hit))
      .AddEvent(kEnd, "EndAttack");
  return c;
}

// Arms thrown wide from a held crouch, a heavy hop and a stomp that rings out all round: the ring.
Clip Stomp(const char* name, float hit) {
  Clip c = Make(name, GolemClipTimes::Length(hit));
  // The wait goes into the crouch, so the hop keeps its speed. For a blow at 2.18 s the crouch
  // lasts from 0.6 to 1.23 s, the hop peaks at 1.83 s and the landing still follows 0.35 s after
  // the peak.
  constexpr float kCrouch = 0.6f;
  for (const char* arm : {R::kArmL, R::kArmR}) {
    const float side = arm == R::kArmL ? -1.0f : 1.0f;
    c->Rotation(arm, Shift({{0, {0, 0, side * 6}},
                            {kCrouch, {0, 0, side * 20}},
                            {1.2f, {-20, 0, side * 95}},
                            {kBaseHit, {10, 0, side * 35}},
                            {1.8f, {10, 0, side * 35}},
                            {kBaseEnd, {0, 0, side * 6}}},
                           kCrouch, hit));
  }
  // The legs tuck at the same 1.2 s key at which the hips peak, and straighten on the landing key.
  // Retiming one track means retiming the others.
  c->Rotation(R::kLegL, Shift({{0, {0, 0, 0}},
                               {kCrouch, {-25, 0, 0}},
                               {1.2f, {-40, 0, -10}},
                               {kBaseHit, {0, 0, -8}},
                               {kBaseEnd, {0, 0, 0}}},
                              kCrouch, hit))
      .Rotation(R::kLegR, Shift({{0, {0, 0, 0}},
                                 {kCrouch, {-25, 0, 0}},
                                 {1.2f, {-40, 0, 10}},
                                 {kBaseHit, {0, 0, 8}},
                                 {kBaseEnd, {0, 0, 0}}},
                                kCrouch, hit))
      .Rotation(R::kTorso, Shift({{0, {0, 0, 0}},
                                  {kCrouch, {15, 0, 0}},
                                  {1.2f, {-12, 0, 0}},
                                  {kBaseHit, {22, 0, 0}},
                                  {1.8f, {22, 0, 0}},
                                  {kBaseEnd, {0, 0, 0}}},
                                 kCrouch, hit))
      .Position(R::kHips, Shift({{0, {0, kHip, 0}},
                                 {kCrouch, {0, kHip - 0.3f, 0}},
                                 {1.2f, {0, kHip + 0.9f, 0}},
                                 {kBaseHit, {0, kHip - 0.3f, 0}},
                                 {1.8f, {0, kHip - 0.3f, 0}},
                                 {kBaseEnd, {0, kHip, 0}}},
                                kCrouch, hit))
      .AddEvent(kEnd, "EndAttack");
  return c;
}

// A heavy shuffle back to face the hero.
Clip Turn(const char* name, float side) {
  Clip c = Make(name, 0.3f);
  // The hips swing out and return to zero, so the clip leaves no lasting rotation. `side` only
  // mirrors the swing: 14 degrees of yaw for TurnL, -14 for TurnR.
  c->Rotation(R::kHips, {{0, {0, 0, 0}}, {0.15f, {0, side * 14, side * 4}}, {0.3f, {0, 0, 0}}})
      .Rotation(R::kLegL, {{0, {0, 0, 0}}, {0.15f, {-20, 0, 0}}, {0.3f, {0, 0, 0}}})
      .Rotation(R::kLegR, {{0, {0, 0, 0}}, {0.15f, {15, 0, 0}}, {0.3f, {0, 0, 0}}});
  return c;
}

Clip Die() {
  Clip c = Make("Die", 1.2f);
  // A short recoil until 0.4 s, then the collapse. The last keys are not the rest pose: the hips
  // end at 0.5 instead of 1.3.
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
  c->AddBool(K::bossDie);
  c->AddBool(K::bossAtkLate);
  c->AddBool(K::bossAtkWide);
  c->AddState("Idle", Idle());
  for (const GolemAttackState& a : kGolemAttackStates) {
    // Blows land at 1.75 s, or 1.95 s when late; wide adds about 0.43 s to either. Clip lengths
    // follow as the blow plus 0.45 s, from 2.2 to about 2.83 s.
    c->AddState(a.name, a.ring ? Stomp(a.name, GolemClipTimes::Impact(a.wide, a.late))
                               : Slam(a.name, GolemClipTimes::Impact(a.wide, a.late)));
  }
  c->AddState("TurnL", Turn("TurnL", 1.0f));
  c->AddState("TurnR", Turn("TurnR", -1.0f));
  c->AddState("Die", Die());

  // The other any-state transitions all demand that this bool is off, so a pending attack or turn
  // cannot pull a dying golem back up.
  c->AddAnyStateTransition("Die").If(K::bossDie).Fade(0.1f);
  for (const GolemAttackState& a : kGolemAttackStates) {
    // The trigger picks wedge or ring and the flags pick the variant, so they must be set by the
    // time the trigger is acted on. For example bossAtk2 with late on and wide off matches
    // StompLate alone. A new row needs its own combination, or two transitions would match at
    // once.
    auto& t = c->AddAnyStateTransition(a.name).If(a.ring ? K::bossAtk2 : K::bossAtk1);
    t.When(K::bossAtkLate, a.late);
    // No wedge fills long enough to strike later; its two clips ignore the flag.
    if (a.ring) t.When(K::bossAtkWide, a.wide);
    t.IfNot(K::bossDie).Fade(0.15f);
  }
  c->AddAnyStateTransition("TurnL").If(K::bossTurnL).IfNot(K::bossDie).Fade(0.08f);
  c->AddAnyStateTransition("TurnR").If(K::bossTurnR).IfNot(K::bossDie).Fade(0.08f);
  for (const GolemAttackState& a : kGolemAttackStates) {
    // Attacks and turns go back to Idle on exit time alone. Die gets no such transition, so the
    // golem stays down.
    c->AddTransition(a.name, "Idle").ExitTime(1.0f).Fade(0.2f);
  }
  for (const char* state : {"TurnL", "TurnR"}) {
    c->AddTransition(state, "Idle").ExitTime(1.0f).Fade(0.2f);
  }
  return c;
}

}  // namespace game::content
