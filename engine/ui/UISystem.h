#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"

namespace engine {

class Canvas;
class Graphic;
class Overlay2D;
class TouchPad;

// Runs the screen-space UI of a world, headless: in the input phase it turns this frame's
// pointer events and keys into pointer events on behaviours (raycast to the top-most target,
// bubbling to handlers, drag threshold) and the touch pad's axes; in LateUpdate it lays out
// every active canvas and writes the quads into Overlay2D, in draw order (canvas sort order,
// then sibling order, parents before children).
//
// Keyboard gestures go to the first active touch pad: an arrow key or WASD is one swipe (that
// frame the pad's axis reads +-60, the pad's object gets a pointer down, and the next frame an
// up and a click flagged as a drag), Space is one tap (down, up and an undragged click).
class UISystem : public System {
 public:
  static constexpr int kKeyboardPointerId = -1;
  static constexpr float kKeySwipe = 60.0f;

  explicit UISystem(World& world);

  float dragThreshold = 20.0f;  // canvas units a pointer moves before it counts as a drag

  // The touch pad's "Horizontal" and "Vertical": canvas units moved this frame, y up; 0 when idle
  // or for another name.
  float GetAxis(std::string_view name) const;

  // Top-most pointer target under a window point, laid out as of now (null when none).
  SceneObject* Raycast(glm::vec2 window);
  // True when the pointer is held on a UI target (the game can then ignore it).
  bool IsPointerOverUI(int pointerId) const;

  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  void RegisterTouchPad(TouchPad& pad);
  void UnregisterTouchPad(TouchPad& pad);

  void OnInput() override;
  void OnLateUpdate() override;

 private:
  struct Drawable {
    Graphic* graphic;
    RectState state;
  };
  // What a walk below one root canvas finds, kept while nothing there changes (its object's
  // treeVersion): the active objects, parents before children, each with its layout and its
  // enabled graphics. Only the layout is worked out again each frame.
  struct Node {
    const Transform* transform;
    const RectLayout* layout;
    const RectLayout* parentLayout;
    int parent;  // index of the parent's node; -1 for the canvas's own object
    size_t firstGraphic;
    size_t graphicCount;
  };
  struct Tree {
    Ref<Canvas> canvas;
    uint64_t version = 0;
    std::vector<Node> nodes;
    std::vector<Graphic*> graphics;
  };
  struct PointerState {
    glm::vec2 pressPosition{0.0f};
    glm::vec2 position{0.0f};
    glm::vec2 totalDelta{0.0f};
    float scale = 1.0f;
    bool dragging = false;
    bool eligibleForClick = true;
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
  };

  void Rebuild();
  const Tree& TreeOf(Canvas& canvas);
  void Collect(Tree& tree, const SceneObject& object, int parent);
  void HandlePointer(const PointerEvent& event);
  void HandleKeys();
  TouchPad* KeyboardPad() const;
  PointerEventData MakeData(int id, const PointerState& p, glm::vec2 delta) const;
  float ScaleAt(const SceneObject* object) const;

  Input& input_;
  Overlay2D& overlay_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<TouchPad>> pads_;
  std::vector<Drawable> drawables_;
  std::vector<Tree> trees_;
  std::vector<RectState> states_;
  std::map<int, PointerState> pointers_;
  Ref<SceneObject> keyGestureTarget_;
  bool keyUpPending_ = false;
};

}  // namespace engine
