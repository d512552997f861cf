#pragma once

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

// One pointer's event as the UI delivers it to a behaviour.
struct PointerEventData {
  int pointerId = 0;         // 0 the mouse, fingers from 1; the keyboard's made-up gestures -1
  glm::vec2 position{0.0f};  // window pixels, origin top-left, y down
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};       // movement since the pointer's last event, canvas units, y up
  glm::vec2 totalDelta{0.0f};  // movement since the press, canvas units, y up
  bool dragging = false;       // moved beyond the drag threshold since the press
  float canvasScale = 1.0f;    // window pixels per canvas unit
  SceneObject* pressTarget = nullptr;  // the object that took the press (valid during the call)
};

// Behaviours implement any of these to hear pointers. The UI raycasts to the top-most graphic
// and bubbles up the hierarchy to the first object with a handler of the kind.
//
// Order for one press: down, moves..., (begin drag, drags...) up, click, end drag. A click comes
// on release over the pressed object, with `dragging` set if the pointer moved beyond the drag
// threshold; when another object takes the drag (a list scrolled by its cell), the pressed
// object gets its up at the start of the drag and no click.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Every move of a pointer pressed on the object, from the press on (no threshold).
class PointerMoveHandler {
 public:
  virtual ~PointerMoveHandler() = default;
  virtual void OnPointerMove(const PointerEventData& e) = 0;
};

// Moves beyond the drag threshold; the first one begins the drag.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& e) = 0;
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

}  // namespace engine
