/*
 * Builds the hero's clips from hand-written keyframes and wires them into one animator controller.
 * The clip functions return fresh clips whose tracks name the parts by the HeroRig strings; angles
 * are in degrees, and hip positions are heights above the feet, not offsets. MakeHeroController
 * declares the parameters, then adds the states, then the transitions that refer to both by name.
 * Triggers enter states from anywhere, one-shots fall back to Run or Idle at their end, and loops
 * hold until a parameter moves the hero on.
 */
#include "game/content/hero/HeroAnimations.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "game/shell/KeyBoolTrigger.h"

namespace game::content {
namespace {

using engine::AnimationClip;
using engine::Keyframe;
using engine::WrapMode;
using Clip = std::shared_ptr<AnimationClip>;
using K = KeyBoolTrigger;

// The hips stand this high above the feet.
constexpr float kHip = HeroRig::kHipHeight;

// Clips play once unless a caller asks for Loop. The pointer is to a mutable clip, so the builders
// can add tracks before the controller gets it.
Clip Make(const char* name, float length, WrapMode wrap = WrapMode::Once) {
  return std::make_shared<AnimationClip>(name, length, wrap);
}

// Strides of a run, shared by the run and the lane changes.
void Stride(AnimationClip& c, float length, float swing) {
  // Half the cycle, when the legs have changed places. The hips rise once per step: for a length
  // of 0.5 the peaks come at 0.125 and 0.375.
  const float h = length * 0.5f;
  // The last key of each track repeats the first, so a loop has no jump at the seam. A negative
  // pitch brings a hanging limb forward. The left arm goes against the left leg at 0.8 of its
  // swing, 30.4 degrees for a swing of 38, while the right arm, which carries the sword, ignores
  // the swing and only rocks between 30 and 10.
  c.Rotation(HeroRig::kLegL, {{0, {swing, 0, 0}}, {h, {-swing, 0, 0}}, {length, {swing, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {-swing, 0, 0}}, {h, {swing, 0, 0}}, {length, {-swing, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {-swing * 0.8f, 0, -8}},
                                 {h, {swing * 0.8f, 0, -8}},
                                 {length, {-swing * 0.8f, 0, -8}}})
      .Rotation(HeroRig::kArmR, {{0, {30, 0, 12}}, {h, {10, 0, 12}}, {length, {30, 0, 12}}})
      .Position(HeroRig::kHips, {{0, {0, kHip, 0}},
                                 {h * 0.5f, {0, kHip + 0.06f, 0}},
                                 {h, {0, kHip, 0}},
                                 {h * 1.5f, {0, kHip + 0.06f, 0}},
                                 {length, {0, kHip, 0}}});
}

Clip Run() {
  Clip c = Make("Run", 0.5f, WrapMode::Loop);
  // The length given to Stride must match the clip's own, or the cycle would not close where the
  // loop restarts.
  Stride(*c, 0.5f, 38.0f);
  c->Rotation(HeroRig::kTorso, {{0, {12, 0, 0}}, {0.5f, {12, 0, 0}}});
  return c;
}

// The right arm's {20, 0, 10} is the resting pose of the sword arm, from which the jump, launch
// and death clips also start.
Clip Idle() {
  Clip c = Make("Idle", 1.6f, WrapMode::Loop);
  c->Rotation(HeroRig::kTorso, {{0, {0, 0, 0}}, {0.8f, {4, 0, 0}}, {1.6f, {0, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {0, 0, -6}}, {0.8f, {4, 0, -9}}, {1.6f, {0, 0, -6}}})
      .Rotation(HeroRig::kArmR, {{0, {20, 0, 10}}, {0.8f, {16, 0, 12}}, {1.6f, {20, 0, 10}}})
      .Position(HeroRig::kHips,
                {{0, {0, kHip, 0}}, {0.8f, {0, kHip - 0.02f, 0}}, {1.6f, {0, kHip, 0}}});
  return c;
}

// side -1 leans left, +1 right.
Clip Turn(const char* name, float side) {
  Clip c = Make(name, 0.3f);
  // One whole stride squeezed into the turn. It uses the hips' position track, which leaves their
  // rotation track free for the lean.
  Stride(*c, 0.3f, 30.0f);
  c->Rotation(HeroRig::kHips,
              {{0, {0, 0, 0}}, {0.12f, {8, side * 18.0f, -side * 14.0f}}, {0.3f, {0, 0, 0}}})
      .AddEvent(0.3f, "End");
  return c;
}

Clip Jump() {
  Clip c = Make("Jump", 0.6f);
  // These tracks move only the rig, so the clip by itself lifts no collider. End fires at 0.55,
  // shortly before the clip's length of 0.6 is reached and the hero leaves for Run or Idle.
  c->Position(HeroRig::kHips,
              {{0, {0, kHip, 0}}, {0.25f, {0, kHip + 0.15f, 0}}, {0.6f, {0, kHip, 0}}})
      .Rotation(HeroRig::kHips, {{0, {0, 0, 0}}, {0.25f, {-12, 0, 0}}, {0.6f, {0, 0, 0}}})
      .Rotation(HeroRig::kLegL, {{0, {0, 0, 0}}, {0.2f, {-70, 0, 0}}, {0.6f, {10, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {0, 0, 0}}, {0.2f, {-40, 0, 0}}, {0.6f, {-10, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {0, 0, 0}}, {0.2f, {-150, 0, -20}}, {0.6f, {-10, 0, -8}}})
      .Rotation(HeroRig::kArmR, {{0, {20, 0, 10}}, {0.2f, {-120, 0, 30}}, {0.6f, {20, 0, 10}}})
      .AddEvent(0.55f, "End");
  return c;
}

Clip JumpPad() {
  Clip c = Make("JumpPad", 0.45f);
  // A crouch to 0.41, then a push up with both arms overhead. The legs finish at -20 and 10, close
  // to the -30 and 10 on which Airborne opens, so the blend into it is small.
  c->Position(HeroRig::kHips,
              {{0, {0, kHip, 0}}, {0.15f, {0, kHip - 0.15f, 0}}, {0.45f, {0, kHip, 0}}})
      .Rotation(HeroRig::kLegL, {{0, {0, 0, 0}}, {0.15f, {-50, 0, 0}}, {0.45f, {-20, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {0, 0, 0}}, {0.15f, {-50, 0, 0}}, {0.45f, {10, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {0, 0, 0}}, {0.45f, {-160, 0, -40}}})
      .Rotation(HeroRig::kArmR, {{0, {20, 0, 10}}, {0.45f, {-160, 0, 40}}})
      .AddEvent(0.45f, "End");
  return c;
}

Clip Airborne() {
  Clip c = Make("Airborne", 0.8f, WrapMode::Loop);
  c->Rotation(HeroRig::kLegL, {{0, {-30, 0, 0}}, {0.4f, {-10, 0, 0}}, {0.8f, {-30, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {10, 0, 0}}, {0.4f, {-20, 0, 0}}, {0.8f, {10, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {-40, 0, -70}}, {0.4f, {-30, 0, -80}}, {0.8f, {-40, 0, -70}}})
      .Rotation(HeroRig::kArmR, {{0, {-40, 0, 70}}, {0.4f, {-30, 0, 80}}, {0.8f, {-40, 0, 70}}});
  return c;
}

Clip Fly() {
  Clip c = Make("Fly", 0.6f, WrapMode::Loop);
  // The hips carry the torso and legs, so pitching them 55 to 60 degrees forward tips the whole
  // figure. The left arm at -170 is raised past the head and so points ahead along the flight.
  // Tracks with two equal keys just hold a pose.
  c->Rotation(HeroRig::kHips, {{0, {55, 0, 0}}, {0.3f, {60, 0, 0}}, {0.6f, {55, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {-170, 0, -10}}, {0.6f, {-170, 0, -10}}})
      .Rotation(HeroRig::kArmR, {{0, {-60, 0, 60}}, {0.6f, {-60, 0, 60}}})
      .Rotation(HeroRig::kLegL, {{0, {10, 0, 0}}, {0.3f, {20, 0, 0}}, {0.6f, {10, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {20, 0, 0}}, {0.3f, {10, 0, 0}}, {0.6f, {20, 0, 0}}});
  return c;
}

Clip Land(const char* name, float depth) {
  Clip c = Make(name, 0.35f);
  // The first two keys are equal, so the crouch holds for 0.1 before the hero rises. A depth of
  // 0.2 puts the hips at 0.36, and 0.32 puts them at 0.24.
  c->Position(HeroRig::kHips,
              {{0, {0, kHip - depth, 0}}, {0.1f, {0, kHip - depth, 0}}, {0.35f, {0, kHip, 0}}})
      .Rotation(HeroRig::kLegL, {{0, {-60, 0, 0}}, {0.35f, {0, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {-50, 0, 0}}, {0.35f, {0, 0, 0}}})
      .Rotation(HeroRig::kTorso, {{0, {30, 0, 0}}, {0.35f, {10, 0, 0}}});
  return c;
}

Clip Slide() {
  Clip c = Make("Slide", 1.0f);
  const float low = kHip - 0.32f;
  // Each track gets down by 0.12, holds to 0.85 and recovers by 1.0, so these times must be
  // changed together. Child angles add to the hips' -62: the torso's 40 leaves it leaning 22 back,
  // and the left leg's -40 brings it to -102, stretched out ahead.
  c->Position(HeroRig::kHips,
              {{0, {0, kHip, 0}}, {0.12f, {0, low, 0}}, {0.85f, {0, low, 0}}, {1.0f, {0, kHip, 0}}})
      .Rotation(HeroRig::kHips,
                {{0, {0, 0, 0}}, {0.12f, {-62, 0, 0}}, {0.85f, {-62, 0, 0}}, {1.0f, {0, 0, 0}}})
      .Rotation(HeroRig::kLegL,
                {{0, {0, 0, 0}}, {0.12f, {-40, 0, 0}}, {0.85f, {-40, 0, 0}}, {1.0f, {0, 0, 0}}})
      .Rotation(HeroRig::kLegR,
                {{0, {0, 0, 0}}, {0.12f, {10, 0, 0}}, {0.85f, {10, 0, 0}}, {1.0f, {0, 0, 0}}})
      .Rotation(HeroRig::kTorso,
                {{0, {10, 0, 0}}, {0.12f, {40, 0, 0}}, {0.85f, {40, 0, 0}}, {1.0f, {10, 0, 0}}})
      .Rotation(HeroRig::kArmL,
                {{0, {0, 0, 0}}, {0.12f, {20, 0, -60}}, {0.85f, {20, 0, -60}}, {1.0f, {0, 0, 0}}});
  return c;
}

// Strikes of the combo: an overhead cut, a sweep, and a full spin.
Clip Strike(int step) {
  const std::string name = "Fight" + std::to_string(step);
  Clip c = Make(name.c_str(), 0.45f);
  if (step == 1) {
    c->Rotation(
         HeroRig::kArmR,
         {{0, {-170, 0, 10}}, {0.12f, {-170, 0, 10}}, {0.24f, {60, 0, 0}}, {0.45f, {30, 0, 10}}})
        .Rotation(HeroRig::kTorso, {{0, {-10, 0, 0}}, {0.24f, {25, 0, 0}}, {0.45f, {10, 0, 0}}});
  } else if (step == 2) {
    c->Rotation(HeroRig::kArmR, {{0, {-90, -60, 80}}, {0.24f, {-90, 80, 80}}, {0.45f, {30, 0, 10}}})
        .Rotation(HeroRig::kTorso, {{0, {10, -45, 0}}, {0.24f, {10, 50, 0}}, {0.45f, {10, 0, 0}}});
  } else {
    // A step other than 1 or 2 gets the spin. It is keyed every 120 degrees, because 0 and 360
    // alone are the same orientation and would not say which way to turn. Ending on 360 faces the
    // hero forward again.
    c->Rotation(HeroRig::kHips,
                {{0, {0, 0, 0}}, {0.1f, {0, 120, 0}}, {0.2f, {0, 240, 0}}, {0.3f, {0, 360, 0}}})
        .Rotation(HeroRig::kArmR, {{0, {-90, 0, 90}}, {0.3f, {-90, 0, 90}}, {0.45f, {30, 0, 10}}})
        .Position(HeroRig::kHips,
                  {{0, {0, kHip, 0}}, {0.15f, {0, kHip + 0.2f, 0}}, {0.3f, {0, kHip, 0}}});
  }
  // The three strikes share a fixed stance and an End event 0.03 before the clip runs out.
  c->Rotation(HeroRig::kLegL, {{0, {-20, 0, 0}}, {0.45f, {-20, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {20, 0, 0}}, {0.45f, {20, 0, 0}}})
      .AddEvent(0.42f, "End");
  return c;
}

// The jump back flips over backwards; the side rolls cartwheel.
Clip Roll(const char* name, const glm::vec3& axis) {
  Clip c = Make(name, 0.5f);
  // The axis is a unit vector, and a key at every quarter turn gives each step one clear
  // direction. {-1, 0, 0} goes over backwards and {0, 0, 1} tips the head to the left. The hips
  // peak at 1.01 when the body is upside down, which keeps the head, about 0.8 from them, off the
  // ground.
  c->Rotation(HeroRig::kHips, {{0, glm::vec3(0)},
                               {0.125f, axis * 90.0f},
                               {0.25f, axis * 180.0f},
                               {0.375f, axis * 270.0f},
                               {0.5f, axis * 360.0f}})
      .Position(HeroRig::kHips,
                {{0, {0, kHip, 0}}, {0.25f, {0, kHip + 0.45f, 0}}, {0.5f, {0, kHip, 0}}})
      .Rotation(HeroRig::kLegL, {{0, {-60, 0, 0}}, {0.5f, {0, 0, 0}}})
      .Rotation(HeroRig::kLegR, {{0, {-60, 0, 0}}, {0.5f, {0, 0, 0}}})
      .AddEvent(0.5f, "End");
  return c;
}

Clip Hit() {
  Clip c = Make("Hit", 0.35f);
  c->Rotation(HeroRig::kTorso, {{0, {10, 0, 0}}, {0.08f, {-30, 0, 0}}, {0.35f, {10, 0, 0}}})
      .Rotation(HeroRig::kHead, {{0, {0, 0, 0}}, {0.08f, {-20, 0, 0}}, {0.35f, {0, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {0, 0, 0}}, {0.08f, {-40, 0, -50}}, {0.35f, {0, 0, 0}}})
      // A hit cuts short the strike it lands in, whose own end would have freed the jump.
      .AddEvent(0.35f, "End");
  return c;
}

Clip FallHit() {
  Clip c = Make("FallHit", 1.1f);
  // The hips drop to 0.2, tipped 80 degrees onto the back, lie there until 0.7 and are up again at
  // 1.1, where End fires. Rotation and position share their key times, so the body does not tilt
  // without dropping.
  c->Rotation(HeroRig::kHips,
              {{0, {0, 0, 0}}, {0.2f, {-80, 0, 0}}, {0.7f, {-80, 0, 0}}, {1.1f, {0, 0, 0}}})
      .Position(HeroRig::kHips, {{0, {0, kHip, 0}},
                                 {0.2f, {0, 0.2f, -0.3f}},
                                 {0.7f, {0, 0.2f, -0.3f}},
                                 {1.1f, {0, kHip, 0}}})
      .Rotation(HeroRig::kLegL, {{0, {0, 0, 0}}, {0.2f, {-50, 0, 0}}, {1.1f, {0, 0, 0}}})
      .Rotation(HeroRig::kArmL, {{0, {0, 0, 0}}, {0.2f, {-120, 0, -30}}, {1.1f, {0, 0, 0}}})
      .AddEvent(1.1f, "End");
  return c;
}

Clip Death(const char* name, float direction) {
  Clip c = Make(name, 0.8f);
  // A direction of -1 tips the hero onto the back and 1 onto the face. The fall reaches 85 of its
  // 90 degrees by 0.5 and then settles. There is no End event, and the controller gives the death
  // states no exit of their own.
  c->Rotation(
       HeroRig::kHips,
       {{0, {0, 0, 0}}, {0.5f, {direction * 85.0f, 0, 0}}, {0.8f, {direction * 90.0f, 0, 0}}})
      .Position(HeroRig::kHips, {{0, {0, kHip, 0}}, {0.5f, {0, 0.15f, 0}}, {0.8f, {0, 0.12f, 0}}})
      // Arms thrown over the head and close to it: spread wide, a body lying along the road
      // reads from the camera behind as one standing in a T.
      .Rotation(HeroRig::kArmL, {{0, {0, 0, 0}}, {0.6f, {-165, 0, -8}}})
      .Rotation(HeroRig::kArmR, {{0, {20, 0, 10}}, {0.6f, {-165, 0, 8}}})
      .Rotation(HeroRig::kHead, {{0, {0, 0, 0}}, {0.8f, {direction * 20.0f, 0, 0}}});
  return c;
}

Clip Dance() {
  Clip c = Make("Dance", 1.0f, WrapMode::Loop);
  c->Rotation(HeroRig::kHips, {{0, {0, 0, -10}}, {0.5f, {0, 0, 10}}, {1.0f, {0, 0, -10}}})
      .Position(HeroRig::kHips, {{0, {0, kHip, 0}},
                                 {0.25f, {0, kHip + 0.12f, 0}},
                                 {0.5f, {0, kHip, 0}},
                                 {0.75f, {0, kHip + 0.12f, 0}},
                                 {1.0f, {0, kHip, 0}}})
      .Rotation(HeroRig::kArmR, {{0, {-170, 0, 20}},
                                 {0.25f, {-140, 0, 40}},
                                 {0.5f, {-170, 0, 20}},
                                 {0.75f, {-140, 0, 40}},
                                 {1.0f, {-170, 0, 20}}})
      .Rotation(HeroRig::kArmL, {{0, {-60, 0, -60}}, {0.5f, {-120, 0, -40}}, {1.0f, {-60, 0, -60}}})
      .Rotation(HeroRig::kHead, {{0, {0, -15, 0}}, {0.5f, {0, 15, 0}}, {1.0f, {0, -15, 0}}});
  return c;
}

// One-shots go back to the run while the hero is running, otherwise to standing.
void BackToLocomotion(engine::AnimatorController& c, const char* state, float fade = 0.12f) {
  // The two conditions are opposites, so one of them holds when the clip ends and a one-shot does
  // not get stuck. The exit time is a fraction of the clip, so 1.0 serves lengths from 0.3 to 1.1.
  c.AddTransition(state, "Run").ExitTime(1.0f).If(K::playing).Fade(fade);
  c.AddTransition(state, "Idle").ExitTime(1.0f).IfNot(K::playing).Fade(fade);
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MakeHeroController() {
  auto c = std::make_shared<engine::AnimatorController>("Hero");
  for (const std::string* trigger :
       {&K::idle,  &K::run,   &K::slide, &K::fight1,   &K::fight2,   &K::fight3,    &K::down1,
        &K::down2, &K::jump1, &K::jump2, &K::rollback, &K::rollLeft, &K::rollRight, &K::turnL,
        &K::turnR, &K::fall,  &K::hit,   &K::fallHit,  &K::die1,     &K::die2,      &K::dance}) {
    c->AddTrigger(*trigger);
  }
  // These flags describe conditions that last, unlike the triggers above. K::fall and K::Fall are
  // separate: the trigger enters Airborne at once, the flag sends JumpPad and Fly on to it.
  for (const std::string* flag : {&K::playing, &K::Fall, &K::Fly, &K::die}) c->AddBool(*flag);

  // Transitions find states by these strings, so a renamed state must be renamed in the calls and
  // lists below as well.
  c->AddState("Idle", Idle());
  c->AddState("Run", Run());
  c->AddState("TurnL", Turn("TurnL", 1.0f));
  c->AddState("TurnR", Turn("TurnR", -1.0f));
  c->AddState("Jump", Jump());
  c->AddState("JumpPad", JumpPad());
  c->AddState("Airborne", Airborne());
  c->AddState("Fly", Fly());
  c->AddState("Land", Land("Land", 0.2f));
  c->AddState("LandHard", Land("LandHard", 0.32f));
  c->AddState("Slide", Slide());
  c->AddState("Fight1", Strike(1));
  c->AddState("Fight2", Strike(2));
  c->AddState("Fight3", Strike(3));
  c->AddState("RollBack", Roll("RollBack", {-1, 0, 0}));
  c->AddState("RollLeft", Roll("RollLeft", {0, 0, 1}));
  c->AddState("RollRight", Roll("RollRight", {0, 0, -1}));
  c->AddState("Hit", Hit());
  c->AddState("FallHit", FallHit());
  c->AddState("Die1", Death("Die1", -1.0f));
  c->AddState("Die2", Death("Die2", 1.0f));
  c->AddState("Dance", Dance());

  // Death first, so nothing else takes the hero out of it.
  c->AddAnyStateTransition("Die1").If(K::die1).If(K::die).Fade(0.1f);
  // The trigger picks the way of falling and the die flag must agree, so the trigger alone moves
  // nothing.
  c->AddAnyStateTransition("Die2").If(K::die2).If(K::die).Fade(0.1f);
  c->AddAnyStateTransition("Dance").If(K::dance).Fade(0.2f);
  // A flag can stay set for many frames; without AllowSelf the flight is not restarted while it
  // plays. Excluding die keeps a flag that is still set from pulling a dead hero back into flight.
  c->AddAnyStateTransition("Fly").If(K::Fly).IfNot(K::die).Fade(0.15f);
  c->AddAnyStateTransition("JumpPad").If(K::jump1).Fade(0.08f);
  // AllowSelf lets a repeated move restart its clip, such as a second lane change within 0.3 of
  // the first. The rolls and hits below lack it and play through.
  c->AddAnyStateTransition("Jump").If(K::jump2).AllowSelf().Fade(0.06f);
  c->AddAnyStateTransition("Slide").If(K::slide).AllowSelf().Fade(0.06f);
  c->AddAnyStateTransition("Fight1").If(K::fight1).AllowSelf().Fade(0.05f);
  c->AddAnyStateTransition("Fight2").If(K::fight2).AllowSelf().Fade(0.05f);
  c->AddAnyStateTransition("Fight3").If(K::fight3).AllowSelf().Fade(0.05f);
  c->AddAnyStateTransition("TurnL").If(K::turnL).AllowSelf().Fade(0.05f);
  c->AddAnyStateTransition("TurnR").If(K::turnR).AllowSelf().Fade(0.05f);
  c->AddAnyStateTransition("RollBack").If(K::rollback).Fade(0.05f);
  c->AddAnyStateTransition("RollLeft").If(K::rollLeft).Fade(0.05f);
  c->AddAnyStateTransition("RollRight").If(K::rollRight).Fade(0.05f);
  c->AddAnyStateTransition("FallHit").If(K::fallHit).Fade(0.05f);
  c->AddAnyStateTransition("Hit").If(K::hit).Fade(0.05f);
  c->AddAnyStateTransition("Land").If(K::down1).Fade(0.08f);
  c->AddAnyStateTransition("LandHard").If(K::down2).Fade(0.08f);
  c->AddAnyStateTransition("Airborne").If(K::fall).Fade(0.15f);
  c->AddAnyStateTransition("Run").If(K::run).Fade(0.15f);
  c->AddAnyStateTransition("Idle").If(K::idle).Fade(0.15f);

  c->AddTransition("Idle", "Run").If(K::playing).Fade(0.2f);
  c->AddTransition("Run", "Idle").IfNot(K::playing).Fade(0.2f);
  // Added before the loop below gives JumpPad its exits to Run and Idle. With Fall and playing
  // both set at the clip's end two transitions match, and the launch has to go on to Airborne.
  c->AddTransition("JumpPad", "Airborne").ExitTime(1.0f).If(K::Fall).Fade(0.15f);
  c->AddTransition("Fly", "Airborne").IfNot(K::Fly).If(K::Fall).Fade(0.2f);
  for (const char* state :
       {"TurnL", "TurnR", "Jump", "JumpPad", "Land", "LandHard", "Slide", "Fight1", "Fight2",
        "Fight3", "RollBack", "RollLeft", "RollRight", "Hit", "FallHit"}) {
    BackToLocomotion(*c, state);
  }
  // The ride's loops last until the landing; these catch a ride that ends without one.
  for (const char* state : {"Airborne", "Fly"}) {
    // Both ride flags must be off, or the run would begin in mid-air.
    c->AddTransition(state, "Run").IfNot(K::Fall).IfNot(K::Fly).If(K::playing).Fade(0.15f);
  }
  return c;
}

}  // namespace game::content
