#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A touch area whose axes report how far the pointer pressed on it moved during this frame, in
// canvas (reference) pixels, y up: "Horizontal" and "Vertical" through UISystem::GetAxis, 0 when
// idle. Axis values therefore grow with the swipe (a quick flick gives tens of units a frame).
// Put it on an object with a raycast-target graphic (an invisible image is enough); other
// handlers on the same object (a tap-to-attack area) hear the same presses.
class TouchPad : public Behaviour,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerMoveHandler {
 public:
  bool keyboardGestures = true;  // arrow keys, WASD and Space act on this pad

  float horizontal() const { return current().x; }
  float vertical() const { return current().y; }
  bool isPressed() const { return pointer_ != kNone; }
  // Adds to this frame's axes (the keyboard's swipes come in this way).
  void AddMovement(glm::vec2 delta);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerMove(const PointerEventData& e) override;

 private:
  static constexpr int kNone = -1000;
  glm::vec2 current() const;

  int pointer_ = kNone;
  glm::vec2 axes_{0.0f};
  long frame_ = -1;
};

}  // namespace engine
