/*
 * Makes the hand-keyed clips for the enemies and joins them into one state machine per body.
 * MakeEnemyController picks a set of Idle, Run, Attack and Die clips by body, then adds the same
 * transitions for all of them, so game code drives any enemy with one trigger and two bools.
 * Tracks address parts by EnemyRig names, which have to match the nodes the model builders create.
 * Control flows back through clip events, which announce the end of a death and the bomb's burst.
 */
#include "game/content/enemies/EnemyAnimations.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "game/content/enemies/EnemyModels.h"
#include "game/shell/KeyBoolTrigger.h"

namespace game::content {
namespace {

using engine::AnimationClip;
using engine::WrapMode;
using Clip = std::shared_ptr<AnimationClip>;
using K = KeyBoolTrigger;
using R = EnemyRig;

Clip Make(const char* name, float length, WrapMode wrap = WrapMode::Once) {
  return std::make_shared<AnimationClip>(name, length, wrap);
}

// A swing of a part between two angles about x and back, over one loop of `length`.
std::vector<engine::Keyframe> Swing(float length, float a, float b) {
  // The first and last keys are equal, so a looping clip has no jump at the seam. Passing a and b
  // swapped gives the same swing half a loop later, which is how opposite legs are made.
  return {{0, {a, 0, 0}}, {length * 0.5f, {b, 0, 0}}, {length, {a, 0, 0}}};
}

// Bipeds: goblin, knight, imp and troll. `heft` slows the big ones down.
Clip BipedIdle(float heft) {
  // With the troll's heft of 1.3 the loop lasts 1.56 seconds and the half-way keys fall at 0.78.
  const float t = 1.2f * heft;
  Clip c = Make("Idle", t, WrapMode::Loop);
  c->Rotation(R::kTorso, Swing(t, 0, 5))
      .Rotation(R::kArmR, Swing(t, -25, -40))
      .Rotation(R::kArmL, {{0, {-10, 0, -8}}, {t * 0.5f, {-16, 0, -12}}, {t, {-10, 0, -8}}})
      .Rotation(R::kHead, {{0, {0, -10, 0}}, {t * 0.5f, {0, 10, 0}}, {t, {0, -10, 0}}})
      .Position(R::kPose, {{0, {0, 0, 0}}, {t * 0.5f, {0, -0.03f, 0}}, {t, {0, 0, 0}}});
  return c;
}

// The loop lasts 0.4 seconds for all bipeds, as heft is not applied here; only the forward lean
// differs. Arms swing against the leg on their own side.
Clip BipedRun(float lean) {
  const float t = 0.4f;
  Clip c = Make("Run", t, WrapMode::Loop);
  // The pose rises twice per loop, at 0.1 and 0.3 seconds, when the legs pass each other, and is
  // down at 0 and 0.2, when they are furthest apart. One rise per loop would look like a limp.
  c->Rotation(R::kLegL, Swing(t, 40, -40))
      .Rotation(R::kLegR, Swing(t, -40, 40))
      .Rotation(R::kArmL, Swing(t, -40, 30))
      .Rotation(R::kArmR, Swing(t, 20, -60))
      .Rotation(R::kTorso, {{0, {lean, 0, 0}}, {t, {lean, 0, 0}}})
      .Position(R::kPose, {{0, {0, 0, 0}},
                           {t * 0.25f, {0, 0.07f, 0}},
                           {t * 0.5f, {0, 0, 0}},
                           {t * 0.75f, {0, 0.07f, 0}},
                           {t, {0, 0, 0}}});
  return c;
}

// An overhead blow with the weapon arm; the knight thrusts behind its shield instead.
Clip BipedAttack(EnemyBody body, float heft) {
  // The keys are fractions of t, so heft stretches the whole blow evenly: wind-up ends at 0.245
  // seconds and the strike lands at 0.385, or at about 0.32 and 0.50 for the troll.
  const float t = 0.7f * heft;
  Clip c = Make("Attack", t);
  if (body == EnemyBody::Knight) {
    c->Rotation(
         R::kArmR,
         {{0, {-25, 0, 0}}, {t * 0.35f, {-120, 0, 20}}, {t * 0.55f, {-80, 0, 0}}, {t, {-25, 0, 0}}})
        .Rotation(R::kArmL, {{0, {-10, 0, 0}}, {t * 0.5f, {-60, 20, 0}}, {t, {-10, 0, 0}}});
  } else if (body == EnemyBody::Imp) {
    // The left arm repeats the right one's blow 0.1 of the clip later, 0.07 seconds, so the two
    // daggers fall one after the other.
    c->Rotation(
         R::kArmR,
         {{0, {-25, 0, 0}}, {t * 0.3f, {-170, 0, 0}}, {t * 0.5f, {-40, 0, 0}}, {t, {-25, 0, 0}}})
        .Rotation(R::kArmL, {{0, {-10, 0, 0}},
                             {t * 0.4f, {-170, 0, 0}},
                             {t * 0.6f, {-50, 0, 0}},
                             {t, {-10, 0, 0}}});
  } else {
    c->Rotation(
        R::kArmR,
        {{0, {-25, 0, 0}}, {t * 0.35f, {-165, 0, 10}}, {t * 0.55f, {-30, 0, 0}}, {t, {-25, 0, 0}}});
  }
  // Shared by all bipeds: the body leans back, then drives forward at the same fractions, 0.35 and
  // 0.55, as the weapon arm. Move the arm's keys and these have to follow.
  c->Rotation(R::kTorso,
              {{0, {0, 0, 0}}, {t * 0.35f, {-12, 0, 0}}, {t * 0.55f, {22, 0, 0}}, {t, {0, 0, 0}}})
      .Position(
          R::kPose,
          {{0, {0, 0, 0}}, {t * 0.35f, {0, 0, -0.08f}}, {t * 0.55f, {0, 0, 0.2f}}, {t, {0, 0, 0}}});
  return c;
}

// Thrown on the back, arms up; then the enemy sinks away.
Clip BipedDie() {
  // The body lies flat from 0.6 seconds on. The event at 0.95 has to stay within the clip's length
  // of 1.0 or it would not be reached.
  Clip c = Make("Die", 1.0f);
  c->Rotation(R::kPose,
              {{0, {0, 0, 0}}, {0.12f, {8, 0, 0}}, {0.45f, {-84, 0, 0}}, {0.6f, {-90, 0, 0}}})
      .Position(R::kPose, {{0, {0, 0, 0}},
                           {0.15f, {0, 0.18f, -0.1f}},
                           {0.45f, {0, 0.05f, -0.3f}},
                           {0.6f, {0, 0, -0.3f}}})
      .Rotation(R::kArmL, {{0, {0, 0, 0}}, {0.3f, {-160, 0, -30}}, {1.0f, {-150, 0, -40}}})
      .Rotation(R::kArmR, {{0, {0, 0, 0}}, {0.3f, {-160, 0, 30}}, {1.0f, {-150, 0, 40}}})
      .Rotation(R::kLegL, {{0, {0, 0, 0}}, {0.4f, {-30, 0, 0}}, {1.0f, {-10, 0, 0}}})
      .Rotation(R::kHead, {{0, {0, 0, 0}}, {0.5f, {-25, 0, 0}}})
      .AddEvent(kEnemyDeathTime, "OnDie");
  return c;
}

// The left foreleg paws the ground. Its keys are fixed times, so a change of t does not stretch
// them and t must stay above 0.5.
Clip BoarIdle() {
  const float t = 1.0f;
  Clip c = Make("Idle", t, WrapMode::Loop);
  c->Rotation(R::kHead, Swing(t, 0, 12))
      .Rotation(R::kLegL, {{0, {0, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.5f, {5, 0, 0}}, {t, {0, 0, 0}}})
      .Rotation(R::kTorso, Swing(t, 0, -3));
  return c;
}

// A gallop: the front pair swings against the back pair, and 5 degrees between left and right keep
// a pair from moving as one. The legs hang from the torso, so its pitch of 6 degrees either way
// moves them too.
Clip BoarRun() {
  const float t = 0.36f;
  Clip c = Make("Run", t, WrapMode::Loop);
  c->Rotation(R::kLegL, Swing(t, 45, -40))
      .Rotation(R::kLegR, Swing(t, 40, -45))
      .Rotation(R::kLegBL, Swing(t, -45, 40))
      .Rotation(R::kLegBR, Swing(t, -40, 45))
      .Rotation(R::kTorso, Swing(t, -6, 6))
      .Rotation(R::kHead, Swing(t, 12, 0))
      .Position(R::kPose, {{0, {0, 0, 0}}, {t * 0.5f, {0, 0.1f, 0}}, {t, {0, 0, 0}}});
  return c;
}

// The head goes up and the body draws back until 0.2 seconds, then both drive forward by 0.34, a
// lunge of 0.47 from z -0.12 to 0.35. Only the front legs brace.
Clip BoarAttack() {
  const float t = 0.6f;
  Clip c = Make("Attack", t);
  c->Rotation(R::kHead, {{0, {0, 0, 0}}, {0.2f, {-28, 0, 0}}, {0.34f, {38, 0, 0}}, {t, {0, 0, 0}}})
      .Position(
          R::kPose,
          {{0, {0, 0, 0}}, {0.2f, {0, 0, -0.12f}}, {0.34f, {0, 0.05f, 0.35f}}, {t, {0, 0, 0}}})
      .Rotation(R::kLegL,
                {{0, {0, 0, 0}}, {0.2f, {-35, 0, 0}}, {0.34f, {30, 0, 0}}, {t, {0, 0, 0}}})
      .Rotation(R::kLegR,
                {{0, {0, 0, 0}}, {0.2f, {-35, 0, 0}}, {0.34f, {30, 0, 0}}, {t, {0, 0, 0}}});
  return c;
}

// Rolls over onto its side, legs stiff.
Clip BoarDie() {
  Clip c = Make("Die", 1.0f);
  // The pose turns about the ground point, which would carry the torso's centre, 0.56 up, about
  // 0.56 to the -x side. The shift of 0.28 takes back half of that, so the body stays near where
  // it died.
  c->Rotation(R::kPose, {{0, {0, 0, 0}}, {0.15f, {-10, 0, 0}}, {0.45f, {0, 0, 88}}})
      .Position(R::kPose, {{0, {0, 0, 0}}, {0.15f, {0, 0.25f, 0}}, {0.45f, {0.28f, 0.02f, 0}}})
      .Rotation(R::kLegL, {{0, {0, 0, 0}}, {0.4f, {-35, 0, 0}}})
      .Rotation(R::kLegR, {{0, {0, 0, 0}}, {0.4f, {-35, 0, 0}}})
      .Rotation(R::kLegBL, {{0, {0, 0, 0}}, {0.4f, {35, 0, 0}}})
      .Rotation(R::kLegBR, {{0, {0, 0, 0}}, {0.4f, {35, 0, 0}}})
      .AddEvent(kEnemyDeathTime, "OnDie");
  return c;
}

// Wider as it gets lower, so the shell seems to squash. The Run state plays this too, and the
// stepping feet then serve as its walk.
Clip BombIdle() {
  const float t = 0.8f;
  Clip c = Make("Idle", t, WrapMode::Loop);
  c->Scale(R::kTorso, {{0, {1, 1, 1}}, {t * 0.5f, {1.07f, 0.93f, 1.07f}}, {t, {1, 1, 1}}})
      .Rotation(R::kFuse, {{0, {0, 0, -14}}, {t * 0.5f, {0, 0, 14}}, {t, {0, 0, -14}}})
      .Rotation(R::kLegL, Swing(t, 0, -25))
      .Rotation(R::kLegR, Swing(t, -25, 0));
  return c;
}

// It swells and shakes, then bursts.
Clip BombAttack() {
  // The extra 0.1 seconds holds the swollen shape and keeps the event ahead of the clip's end. The
  // shake keys are fixed times up to 0.32, so a burst time of 0.2 would give t = 0.3 and put the
  // last key before them.
  const float t = kBombBurstTime + 0.1f;
  Clip c = Make("Attack", t);
  c->Scale(R::kTorso,
           {{0, {1, 1, 1}}, {kBombBurstTime, {1.5f, 1.4f, 1.5f}}, {t, {1.5f, 1.4f, 1.5f}}})
      .Rotation(R::kTorso, {{0, {0, 0, 0}},
                            {0.08f, {0, 0, 10}},
                            {0.16f, {0, 0, -10}},
                            {0.24f, {0, 0, 12}},
                            {0.32f, {0, 0, -12}},
                            {t, {0, 0, 0}}})
      .AddEvent(kBombBurstTime, "DieOnAttack");
  return c;
}

Clip BombDie() {
  Clip c = Make("Die", 1.0f);
  c->Rotation(R::kPose, {{0, {0, 0, 0}}, {0.2f, {0, 0, -20}}, {0.5f, {-80, 0, 0}}})
      .Scale(R::kTorso, {{0, {1, 1, 1}}, {0.12f, {1.2f, 0.8f, 1.2f}}, {0.5f, {0.8f, 0.8f, 0.8f}}})
      .Rotation(R::kFuse, {{0, {0, 0, 0}}, {0.5f, {0, 0, 70}}})
      .AddEvent(kEnemyDeathTime, "OnDie");
  return c;
}

}  // namespace

// Goblin, knight, imp and troll take the default branch. A new body with another skeleton needs
// its own case, or it gets biped clips for parts it may not have.
std::shared_ptr<const engine::AnimatorController> MakeEnemyController(EnemyBody body) {
  auto c = std::make_shared<engine::AnimatorController>("Enemy");
  c->AddTrigger(K::enemyAttack).AddBool(K::enemyRun).AddBool(K::enemyDie);
  const float heft = body == EnemyBody::Troll ? 1.3f : 1.0f;
  switch (body) {
    case EnemyBody::Boar:
      c->AddState("Idle", BoarIdle());
      c->AddState("Run", BoarRun());
      c->AddState("Attack", BoarAttack());
      c->AddState("Die", BoarDie());
      break;
    case EnemyBody::Bomb:
      c->AddState("Idle", BombIdle());
      // A second clip object, named "Idle" although its state is "Run"; transitions go by the
      // state's name.
      c->AddState("Run", BombIdle());
      c->AddState("Attack", BombAttack());
      c->AddState("Die", BombDie());
      break;
    default:
      c->AddState("Idle", BipedIdle(heft));
      c->AddState("Run", BipedRun(body == EnemyBody::Imp ? 28.0f : 15.0f));
      c->AddState("Attack", BipedAttack(body, heft));
      c->AddState("Die", BipedDie());
      break;
  }
  // Death first, so nothing takes an enemy out of it.
  c->AddAnyStateTransition("Die").If(K::enemyDie).Fade(0.08f);
  // The enemyDie check stops an attack trigger from pulling a dying enemy back up. No transition
  // starts from Die, so the enemy stays there as long as enemyDie remains set.
  c->AddAnyStateTransition("Attack").If(K::enemyAttack).IfNot(K::enemyDie).Fade(0.08f);
  c->AddTransition("Idle", "Run").If(K::enemyRun).Fade(0.12f);
  c->AddTransition("Run", "Idle").IfNot(K::enemyRun).Fade(0.15f);
  // The two ways out of Attack test enemyRun in opposite senses, so just one is open when the blow
  // has played out. Death has no exit time and can cut the blow short.
  c->AddTransition("Attack", "Run").ExitTime(1.0f).If(K::enemyRun).Fade(0.12f);
  c->AddTransition("Attack", "Idle").ExitTime(1.0f).IfNot(K::enemyRun).Fade(0.15f);
  return c;
}

}  // namespace game::content
