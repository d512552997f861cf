#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

namespace engine::testing {

// Records every pointer event it hears, as "down", "move", "begin", "drag", "up", "click",
// "click:drag" and "end".
class PointerRecorder : public Behaviour,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerMoveHandler,
                        public DragHandler {
 public:
  std::vector<std::string> events;
  void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(const PointerEventData& e) override {
    events.push_back(e.dragging ? "click:drag" : "click");
  }
  void OnPointerMove(const PointerEventData&) override { events.push_back("move"); }
  void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(const PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

// Keeps a copy of the frame's 2D draw list (the overlay is cleared at the end of each frame).
class DrawCapture : public System {
 public:
  explicit DrawCapture(World& world) : System(world) {}
  std::vector<DrawItem2D> items;
  void OnRender() override { items = world_.GetSystem<Overlay2D>().list.items; }
};

// A world with one canvas on a 1080 x 1920 window (one canvas unit per pixel) and helpers that
// feed pointer gestures through Input.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    overlay().screenSize = {1080.0f, 1920.0f};
    canvasObject = &CreateCanvas(world);
    canvas = canvasObject->GetBehaviour<Canvas>();
    world.GetSystem<DrawCapture>();
  }

  // The quads of the last frame, in draw order.
  const std::vector<DrawItem2D>& drawn() { return world.GetSystem<DrawCapture>().items; }

  Overlay2D& overlay() { return world.GetSystem<Overlay2D>(); }
  Input& input() { return world.GetSystem<Input>(); }
  UISystem& ui() { return world.GetSystem<UISystem>(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  }
  // Window pixel of a canvas point given from the canvas centre, y up.
  glm::vec2 At(glm::vec2 fromCentre) const {
    return canvas->CanvasToWindow(canvas->size() * 0.5f + fromCentre);
  }
  void Down(glm::vec2 window, int id = 1) { input().PushPointer({id, PointerPhase::Down, window}); }
  void Move(glm::vec2 window, int id = 1) { input().PushPointer({id, PointerPhase::Move, window}); }
  void Up(glm::vec2 window, int id = 1) { input().PushPointer({id, PointerPhase::Up, window}); }
  void Tap(glm::vec2 window, int id = 1) {
    Down(window, id);
    Step();
    Up(window, id);
    Step();
  }
  // Press at `from`, move in `steps` equal moves (one a frame) to `to`, release there.
  void Drag(glm::vec2 from, glm::vec2 to, int steps, int id = 1) {
    Down(from, id);
    Step();
    for (int i = 1; i <= steps; ++i) {
      Move(from + (to - from) * (static_cast<float>(i) / steps), id);
      Step();
    }
    Up(to, id);
    Step();
  }

  World world;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::testing
