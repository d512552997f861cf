/*
 * Moves an object along its waypoints with a single tween. Play and Restart record the start point
 * once in start_, and Launch builds a new curve from it. Completion sets complete_, which makes
 * Play do nothing until Restart clears it.
 */
#include "engine/tween/TweenPath.h"

#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

class PathDriver : public TweenDriver {
 public:
  PathDriver(Transform& t, PathCurve curve, bool local)
      : t_(t), curve_(std::move(curve)), local_(local) {}
  void Apply(float e) override {
    const glm::vec3 p = curve_.Evaluate(e);
    if (local_) {
      t_.SetLocalPosition(p);
    } else {
      t_.SetPosition(p);
    }
  }

 private:
  Transform& t_;
  PathCurve curve_;
  bool local_;
};

}  // namespace

void TweenPath::Start() {
  if (autoPlay) Play();
}

void TweenPath::Play() {
  if (tween_.IsActive()) {
    tween_.Play();
    return;
  }
  if (complete_) return;
  if (!start_) start_ = CurrentPosition();
  Launch(*start_);
}

void TweenPath::Pause() {
  tween_.Pause();
}

void TweenPath::Restart() {
  // Ends the old tween without its completion callback, so two drivers never write the same
  // position.
  tween_.Kill();
  complete_ = false;
  if (!start_) start_ = CurrentPosition();
  SetCurrentPosition(*start_);
  Launch(*start_);
}

void TweenPath::Launch(const glm::vec3& from) {
  std::vector<glm::vec3> points;
  points.reserve(waypoints.size() + 1);
  // With the start in front, one waypoint already makes a segment; with none, the object stays at
  // the start.
  points.push_back(from);
  points.insert(points.end(), waypoints.begin(), waypoints.end());
  Ref<TweenPath> self(this);
  tween_ = Tween::Custom(
      std::make_unique<PathDriver>(transform(), PathCurve(points, pathType), localSpace), duration,
      &transform(), &gameObject());
  // The game object is already the life owner; the link also ends the tween when only this
  // behaviour is destroyed.
  tween_.SetLink(*this).SetEase(ease).SetDelay(delay).SetUpdate(updateMode).OnComplete([self] {
    if (!self) return;
    self->complete_ = true;
    if (self->onComplete_) {
      // A copy: the callback may set a new one.
      auto callback = self->onComplete_;
      callback();
    }
  });
}

glm::vec3 TweenPath::CurrentPosition() const {
  return localSpace ? transform().localPosition() : transform().position();
}

void TweenPath::SetCurrentPosition(const glm::vec3& p) {
  if (localSpace) {
    transform().SetLocalPosition(p);
  } else {
    transform().SetPosition(p);
  }
}

}  // namespace engine
