#include "game/ui/TweenControl.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

using engine::Tween;
using engine::UpdateMode;

void TweenControl::OnEnable() {
  switch (type) {
    case TypeTween::move:
      PlayMove();
      break;
    case TypeTween::scale:
      PlayScale();
      break;
  }
}

void TweenControl::OnDisable() {
  const bool running = wait_.IsActive() || entrance_.IsActive();
  wait_.Kill();
  entrance_.Kill();
  if (!running) return;
  if (type == TypeTween::move) {
    transform().SetLocalPosition(rest_);
  } else {
    transform().SetLocalScale(rest_);
  }
}

void TweenControl::PlayMove() {
  engine::Transform& t = transform();
  rest_ = t.localPosition();
  t.SetLocalPosition(start);
  entrance_ = Tween::LocalMove(t, rest_, time).SetEase(ease);
}

void TweenControl::PlayScale() {
  engine::Transform& t = transform();
  rest_ = t.localScale();
  t.SetLocalScale(glm::vec3(0.0f));
  // The wait is in game time, so an element shown while the game is frozen stays hidden until
  // the game runs again; the growth itself ignores the time scale.
  wait_ = Tween::Delay(
      delayTime,
      [self = engine::Ref<TweenControl>(this)] {
        TweenControl* c = self.get();
        if (c == nullptr) return;
        c->transform().SetLocalScale(c->start);
        c->entrance_ = Tween::Scale(c->transform(), c->rest_, c->time)
                           .SetEase(c->ease)
                           .SetUpdate(UpdateMode::Realtime);
      },
      this);
}

void TweenControl::_DoMove() {
  if (type != TypeTween::move) return;
  Tween::LocalMove(transform(), end, time).SetEase(ease);
}

}  // namespace game
