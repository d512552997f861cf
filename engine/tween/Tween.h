#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace engine {

class Transform;

enum class RotateMode {
  Shortest,  // the shortest turn to the target rotation
  Euler,     // each Euler angle runs from its current value to the given one (can spin past 360)
};

// A handle to a tween of the current world. Creating one starts it; it is updated after Update
// and routines, in scaled time unless SetUpdate(UpdateMode::Realtime). Handles are weak: keeping
// one after the tween ended is safe, it just reads inactive.
//
//   Tween::LocalMove(transform, {0, 1, 0}, 0.3f).SetEase(Ease::OutQuad).OnComplete([] { ... });
//
// Start values are taken when the tween starts (after its delay). A tween whose target object is
// destroyed ends quietly: no callback. A tween created during a frame first moves in the next
// frame's tween phase, so its timing matches a routine's wait started at the same moment.
// Tweens that name no ease use TweenSystem::defaultEase.
class Tween {
 public:
  Tween() = default;

  // Transforms. Move and Rotate work in world space, the Local forms in the parent's space.
  static Tween Move(Transform& target, const glm::vec3& to, float duration);
  static Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
  static Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                           RotateMode mode = RotateMode::Shortest);
  static Tween Scale(Transform& target, const glm::vec3& to, float duration);
  static Tween Scale(Transform& target, float to, float duration);
  // Shakes the local position around where it stands and ends there. `vibrato` is shakes per
  // second, `randomness` (0..180 degrees) how far each shake's direction strays from the
  // opposite of the last one. It moves by offsets, so steps others make between its updates (a
  // follow rig) are kept; another position tween on the same transform would fight it.
  static Tween ShakePosition(Transform& target, float duration, const glm::vec3& strength,
                             int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                             bool fadeOut = true);

  // Values through a getter and setter. With a target, the tween dies with it and
  // Tween::Kill(target) finds it.
  static Tween Float(float from, float to, float duration, std::function<void(float)> setter,
                     const Object* target = nullptr);
  template <class T>
  static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                  float duration, const Object* target = nullptr);
  static Tween Color(const Object& target, std::function<glm::vec4()> getter,
                     std::function<void(const glm::vec4&)> setter, const glm::vec4& end,
                     float duration);
  // Only the alpha channel moves; the others stay whatever they are meanwhile.
  static Tween Alpha(const Object& target, std::function<glm::vec4()> getter,
                     std::function<void(const glm::vec4&)> setter, float alpha, float duration);

  // Calls `action` after `seconds`; with an owner, nothing happens if the owner is gone by then.
  static Tween Delay(float seconds, std::function<void()> action, const Object* owner = nullptr);

  // A tween of anything: `key` is what Kill(target) matches, `lifeOwner` ends it quietly.
  static Tween Custom(std::unique_ptr<TweenDriver> driver, float duration, const void* key,
                      const Object* lifeOwner);

  // Kills every tween of the target; returns how many. With `complete`, each jumps to its end
  // and calls its completion callback.
  static int Kill(const Transform& target, bool complete = false);
  static int Kill(const Object& target, bool complete = false);
  static int KillAll(bool complete = false);

  // Settings; each returns the handle so they chain.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetUpdate(UpdateMode mode);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
  Tween& SetLink(const Object& owner);  // also ends quietly when `owner` is destroyed
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);

  // Control. All are harmless on an ended tween.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const;
  bool IsPlaying() const { return IsActive() && !state_.lock()->paused; }
  float Elapsed() const;  // seconds since it started moving (after its delay)
  float Duration() const;
  explicit operator bool() const { return IsActive(); }

 private:
  explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
  static Tween Make(std::unique_ptr<TweenDriver> driver, float duration, const void* key,
                    const Object* lifeOwner);
  std::weak_ptr<TweenState> state_;
};

namespace tween_detail {

template <class T>
class ValueDriver : public TweenDriver {
 public:
  ValueDriver(std::function<T()> getter, std::function<void(const T&)> setter, const T& end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  void Begin() override { start_ = getter_(); }
  void Apply(float e) override { setter_(start_ + (end_ - start_) * e); }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T start_{};
  T end_;
};

}  // namespace tween_detail

template <class T>
Tween Tween::To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                float duration, const Object* target) {
  return Make(
      std::make_unique<tween_detail::ValueDriver<T>>(std::move(getter), std::move(setter), end),
      duration, target, target);
}

}  // namespace engine
