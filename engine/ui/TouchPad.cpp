/*
 * Follows one pointer at a time and sums its movement under the current frame number. A sum from
 * an earlier frame reads as zero, so nothing has to clear the axes.
 */
#include "engine/ui/TouchPad.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

glm::vec2 TouchPad::current() const {
  return frame_ == Time::frameCount ? axes_ : glm::vec2(0.0f);
}

void TouchPad::AddMovement(glm::vec2 delta) {
  if (frame_ != Time::frameCount) {
    frame_ = Time::frameCount;
    axes_ = glm::vec2(0.0f);
  }
  axes_ += delta;
}

void TouchPad::OnEnable() {
  world().GetSystem<UISystem>().RegisterTouchPad(*this);
}

void TouchPad::OnDisable() {
  // The release may never arrive while disabled, and a stale id would block later presses.
  pointer_ = kNone;
  if (UISystem* ui = world().FindSystem<UISystem>()) ui->UnregisterTouchPad(*this);
}

void TouchPad::OnPointerDown(const PointerEventData& e) {
  if (pointer_ == kNone) pointer_ = e.pointerId;
}

void TouchPad::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) pointer_ = kNone;
}

void TouchPad::OnPointerMove(const PointerEventData& e) {
  if (e.pointerId == pointer_) AddMovement(e.delta);
}

}  // namespace engine
