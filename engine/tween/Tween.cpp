/*
 * Creates tweens and controls them through weak handles. The factories wrap a target or a setter
 * in a driver, and Make passes it to the current world's TweenSystem, which owns the state, calls
 * Begin once after the delay and then Apply with eased progress. Transform drivers hold a plain
 * reference, so their factories also name the game object as life owner, and the system checks
 * that owner before it touches the driver. Settings and control calls lock the weak state first
 * and do nothing once it has expired.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

TweenSystem& Tweens() {
  return World::Current().GetSystem<TweenSystem>();
}

// Progress is not clamped, so an overshooting ease carries the object past its target and back:
// from 0 to 10, e = 1.1 writes 11.
class MoveDriver : public TweenDriver {
 public:
  MoveDriver(Transform& t, const glm::vec3& to, bool local) : t_(t), to_(to), local_(local) {}
  void Begin() override { from_ = local_ ? t_.localPosition() : t_.position(); }
  void Apply(float e) override {
    const glm::vec3 p = from_ + (to_ - from_) * e;
    if (local_) {
      t_.SetLocalPosition(p);
    } else {
      t_.SetPosition(p);
    }
  }

 private:
  Transform& t_;
  glm::vec3 from_{0.0f};
  glm::vec3 to_;
  bool local_;
};

// Keeps the target both as angles and as a quaternion because the modes blend different things.
// For a turn from 0 to 720 degrees about one axis, Euler mode stands at 180 when e = 0.25, while
// Shortest sees equal start and end rotations and does not turn.
class RotateDriver : public TweenDriver {
 public:
  RotateDriver(Transform& t, const glm::vec3& euler, bool local, RotateMode mode)
      : t_(t), toEuler_(euler), to_(Transform::QuatFromEuler(euler)), local_(local), mode_(mode) {}
  void Begin() override {
    from_ = local_ ? t_.localRotation() : t_.rotation();
    // Angles recovered from a quaternion may be an equivalent set, not the numbers last assigned;
    // Euler mode runs from these.
    fromEuler_ = Transform::EulerFromQuat(from_);
    // The shortest turn: q and -q are the same rotation, take the one on our side.
    if (glm::dot(from_, to_) < 0.0f) to_ = -to_;
  }
  void Apply(float e) override {
    const glm::quat q = mode_ == RotateMode::Shortest
                            ? Slerp(e)
                            : Transform::QuatFromEuler(fromEuler_ + (toEuler_ - fromEuler_) * e);
    if (local_) {
      t_.SetLocalRotation(q);
    } else {
      t_.SetRotation(q);
    }
  }

 private:
  // glm::slerp clamps nothing but eases that overshoot need progress outside 0..1 as well.
  glm::quat Slerp(float e) const {
    // Rounding can push the dot product of two unit quaternions just past 1, where acos gives NaN.
    const float cosTheta = std::clamp(glm::dot(from_, to_), -1.0f, 1.0f);
    // For close rotations sin(theta) nears 0 and the division below loses precision. Under about
    // 1.8 degrees a normalized straight blend is practically the same.
    if (cosTheta > 0.9995f) return glm::normalize(from_ + (to_ - from_) * e);
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    return glm::normalize(from_ * (std::sin((1.0f - e) * theta) / s) +
                          to_ * (std::sin(e * theta) / s));
  }

  Transform& t_;
  glm::vec3 fromEuler_{0.0f};
  glm::vec3 toEuler_;
  glm::quat from_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat to_;
  bool local_;
  RotateMode mode_;
};

class ScaleDriver : public TweenDriver {
 public:
  ScaleDriver(Transform& t, const glm::vec3& to) : t_(t), to_(to) {}
  void Begin() override { from_ = t_.localScale(); }
  void Apply(float e) override { t_.SetLocalScale(from_ + (to_ - from_) * e); }

 private:
  Transform& t_;
  glm::vec3 from_{1.0f};
  glm::vec3 to_;
};

// Begin draws the whole list of offsets in advance, and Apply walks along it, blending neighbours.
// base_ is the rest position and written_ the last position set, which together let Apply tell its
// own movement from that of others.
class ShakeDriver : public TweenDriver {
 public:
  ShakeDriver(Transform& t, float duration, const glm::vec3& strength, int vibrato,
              float randomness, bool snapping, bool fadeOut)
      : t_(t),
        duration_(duration),
        strength_(strength),
        vibrato_(vibrato),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)),
        snapping_(snapping),
        fadeOut_(fadeOut) {}

  void Begin() override {
    // At least two steps, so there is a nonzero entry between the zero ends. Vibrato 10 over 0.5 s
    // gives 5 steps and 6 entries, of which 1 to 4 are filled below.
    const int shakes = std::max(2, static_cast<int>(std::lround(vibrato_ * duration_)));
    offsets_.assign(static_cast<size_t>(shakes) + 1, glm::vec3(0.0f));
    glm::vec3 dir = RandomDirection();
    for (int i = 1; i < shakes; ++i) {
      // Starting from the opposite of the last direction makes the object swing across its rest
      // point instead of wandering off to one side.
      dir = Stray(-dir);
      // With 5 steps, fading scales the offsets by 0.8, 0.6, 0.4 and 0.2.
      const float falloff = fadeOut_ ? 1.0f - static_cast<float>(i) / shakes : 1.0f;
      glm::vec3 o = dir * strength_ * falloff;
      if (snapping_) o = glm::round(o);
      offsets_[static_cast<size_t>(i)] = o;
    }
    base_ = t_.localPosition();
    written_ = base_;
  }

  void Apply(float e) override {
    // Whatever moved the object since our last write (a follow rig, another tween) is kept.
    const glm::vec3 current = t_.localPosition();
    // If we wrote x = 5 and now find 7, the base shifts by 2 and the shake goes on around the new
    // place.
    if (current != written_) base_ += current - written_;
    const float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(offsets_.size() - 1);
    // At e = 1, s is the last index. The limit keeps i + 1 inside the list, and f becomes 1, which
    // selects the final zero offset.
    const size_t i = std::min(static_cast<size_t>(s), offsets_.size() - 2);
    const float f = s - static_cast<float>(i);
    glm::vec3 o = offsets_[i] + (offsets_[i + 1] - offsets_[i]) * f;
    // Blending two whole offsets gives fractions, so round again. Only the offset is rounded, not
    // the base.
    if (snapping_) o = glm::round(o);
    written_ = base_ + o;
    t_.SetLocalPosition(written_);
  }

 private:
  // Draws again when the vector is too short to normalize reliably; after eight such draws it
  // settles for up, so the result is a unit vector either way.
  static glm::vec3 RandomDirection() {
    for (int tries = 0; tries < 8; ++tries) {
      const glm::vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                        Random::Range(-1.0f, 1.0f));
      if (glm::dot(v, v) > 1e-4f) return glm::normalize(v);
    }
    return {0.0f, 1.0f, 0.0f};
  }

  // Turns `dir` by up to `randomness` degrees about a random axis.
  glm::vec3 Stray(const glm::vec3& dir) const {
    const float angle = glm::radians(Random::Range(-randomness_, randomness_));
    const glm::vec3 axis = RandomDirection();
    return glm::normalize(glm::angleAxis(angle, axis) * dir);
  }

  Transform& t_;
  float duration_;
  glm::vec3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_;
  bool fadeOut_;
  std::vector<glm::vec3> offsets_;  // first and last are zero: the shake ends where it began
  glm::vec3 base_{0.0f};
  glm::vec3 written_{0.0f};
};

// Has no Begin: the start value comes from the caller and is not read when the delay ends.
class FloatDriver : public TweenDriver {
 public:
  FloatDriver(float from, float to, std::function<void(float)> setter)
      : from_(from), to_(to), setter_(std::move(setter)) {}
  void Apply(float e) override {
    if (setter_) setter_(from_ + (to_ - from_) * e);
  }

 private:
  float from_;
  float to_;
  std::function<void(float)> setter_;
};

class AlphaDriver : public TweenDriver {
 public:
  AlphaDriver(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
              float alpha)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(alpha) {}
  void Begin() override { from_ = getter_().a; }
  void Apply(float e) override {
    // Read again at each step, since writing back a colour saved in Begin would undo changes made
    // to the other channels meanwhile.
    glm::vec4 c = getter_();
    c.a = from_ + (to_ - from_) * e;
    setter_(c);
  }

 private:
  std::function<glm::vec4()> getter_;
  std::function<void(const glm::vec4&)> setter_;
  float from_ = 1.0f;
  float to_;
};

}  // namespace

// The key is only compared as an address, while lifeOwner is what ends the tween when its object
// is destroyed. The handle keeps a weak pointer, so holding it does not prolong the state.
Tween Tween::Make(std::unique_ptr<TweenDriver> driver, float duration, const void* key,
                  const Object* lifeOwner) {
  return Tween(Tweens().Add(std::move(driver), duration, key, lifeOwner));
}

Tween Tween::Custom(std::unique_ptr<TweenDriver> driver, float duration, const void* key,
                    const Object* lifeOwner) {
  return Make(std::move(driver), duration, key, lifeOwner);
}

Tween Tween::Move(Transform& target, const glm::vec3& to, float duration) {
  return Make(std::make_unique<MoveDriver>(target, to, false), duration, &target,
              &target.gameObject());
}

Tween Tween::LocalMove(Transform& target, const glm::vec3& to, float duration) {
  return Make(std::make_unique<MoveDriver>(target, to, true), duration, &target,
              &target.gameObject());
}

Tween Tween::Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                    RotateMode mode) {
  return Make(std::make_unique<RotateDriver>(target, eulerDegrees, false, mode), duration, &target,
              &target.gameObject());
}

Tween Tween::LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                         RotateMode mode) {
  return Make(std::make_unique<RotateDriver>(target, eulerDegrees, true, mode), duration, &target,
              &target.gameObject());
}

Tween Tween::Scale(Transform& target, const glm::vec3& to, float duration) {
  return Make(std::make_unique<ScaleDriver>(target, to), duration, &target, &target.gameObject());
}

Tween Tween::Scale(Transform& target, float to, float duration) {
  return Scale(target, glm::vec3(to), duration);
}

Tween Tween::ShakePosition(Transform& target, float duration, const glm::vec3& strength,
                           int vibrato, float randomness, bool snapping, bool fadeOut) {
  return Make(std::make_unique<ShakeDriver>(target, duration, strength, vibrato, randomness,
                                            snapping, fadeOut),
              duration, &target, &target.gameObject());
}

// The target serves as both key and life owner. When it is null, only the handle or KillAll can
// end the tween early.
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter,
                   const Object* target) {
  return Make(std::make_unique<FloatDriver>(from, to, std::move(setter)), duration, target, target);
}

Tween Tween::Color(const Object& target, std::function<glm::vec4()> getter,
                   std::function<void(const glm::vec4&)> setter, const glm::vec4& end,
                   float duration) {
  return To<glm::vec4>(std::move(getter), std::move(setter), end, duration, &target);
}

Tween Tween::Alpha(const Object& target, std::function<glm::vec4()> getter,
                   std::function<void(const glm::vec4&)> setter, float alpha, float duration) {
  return Make(std::make_unique<AlphaDriver>(std::move(getter), std::move(setter), alpha), duration,
              &target, &target);
}

// The system replaces a null driver with one that does nothing, so this tween is just a clock. The
// action occupies the completion slot: calling OnComplete on the returned handle replaces it, and
// killing with `complete` runs it at once.
Tween Tween::Delay(float seconds, std::function<void()> action, const Object* owner) {
  Tween t = Make(nullptr, seconds, owner, owner);
  t.SetEase(Ease::Linear).OnComplete(std::move(action));
  return t;
}

// Uses HasCurrent and FindSystem rather than Tweens(), so with no world or no tween system it
// simply reports 0 kills.
int Tween::Kill(const Transform& target, bool complete) {
  if (!World::HasCurrent()) return 0;
  auto* system = World::Current().FindSystem<TweenSystem>();
  return system != nullptr ? system->Kill(&target, complete) : 0;
}

int Tween::Kill(const Object& target, bool complete) {
  if (!World::HasCurrent()) return 0;
  auto* system = World::Current().FindSystem<TweenSystem>();
  return system != nullptr ? system->Kill(&target, complete) : 0;
}

int Tween::KillAll(bool complete) {
  if (!World::HasCurrent()) return 0;
  auto* system = World::Current().FindSystem<TweenSystem>();
  return system != nullptr ? system->KillAll(complete) : 0;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

// The system subtracts the delay at each step, so changing it on a moving tween shifts its
// progress.
Tween& Tween::SetDelay(float seconds) {
  if (auto s = state_.lock()) s->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetUpdate(UpdateMode mode) {
  if (auto s = state_.lock()) s->updateMode = mode;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto s = state_.lock()) {
    // Any negative count becomes -1, and 0 becomes 1, so a tween runs at least one leg.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetLink(const Object& owner) {
  // Stores the shared life record, not the owner's address, so the state can still see that the
  // owner is gone. A second call replaces the first link.
  if (auto s = state_.lock()) s->link = owner.life();
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock()) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto s = state_.lock()) s->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  // The locked pointer keeps the state alive while completion callbacks run. Finish only flags it;
  // the system erases it at the end of its next pass.
  if (auto s = state_.lock()) TweenSystem::Finish(*s, complete);
}

void Tween::Pause() {
  if (auto s = state_.lock()) s->paused = true;
}

void Tween::Play() {
  if (auto s = state_.lock()) s->paused = false;
}

// A finished or orphaned state can stay in the system's list for a while, so a successful lock
// alone does not mean active.
bool Tween::IsActive() const {
  const auto s = state_.lock();
  return s && !s->finished && !s->Orphaned();
}

// With a delay of 2, an elapsed time of 1.5 reads 0 and 3 reads 1. Time keeps adding up over
// loops, so this can exceed Duration, which is one leg.
float Tween::Elapsed() const {
  const auto s = state_.lock();
  return s ? static_cast<float>(std::max(s->elapsed - s->delay, 0.0)) : 0.0f;
}

float Tween::Duration() const {
  const auto s = state_.lock();
  return s ? s->duration : 0.0f;
}

}  // namespace engine
