#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// On the full-screen touch area, beside the touch pad that reads swipes from the same presses:
// every lifted finger posts CanControl (the hero takes its next gesture), and a tap that did not
// drag posts Attack. A swipe therefore never attacks. The keyboard's swipes and Space arrive here
// as the same gestures.
class OnEndTouch : public engine::Behaviour,
                   public engine::PointerUpHandler,
                   public engine::PointerClickHandler {
 public:
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace game
