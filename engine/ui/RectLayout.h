#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class SceneObject;

// Where a UI element sits once laid out: its rectangle in its own space (origin at the pivot,
// y up, canvas units) and the map from that space to window pixels (origin top-left, y down).
struct RectState {
  glm::mat3 toWindow{1.0f};
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec4 clip{0.0f};  // window-pixel scissor inherited from clipping ancestors; zero = none

  glm::vec2 size() const { return max - min; }
  glm::vec2 ToWindow(glm::vec2 local) const;
  glm::vec2 ToLocal(glm::vec2 window) const;
  // Inside the rectangle and inside the clip.
  bool Contains(glm::vec2 window) const;
  std::array<glm::vec2, 4> WindowCorners() const;  // top-left, top-right, bottom-right, bottom-left
  glm::vec2 pixelSize() const;                     // size in window pixels, unrotated
  float pixelsPerUnit() const;
  glm::vec4 WindowBounds() const;  // axis-aligned min x, min y, max x, max y
};

// The rectangle of a UI object relative to its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right); the
// rectangle's size is the anchors' span plus `sizeDelta`. The pivot (fraction of the own
// rectangle) is placed at the anchors' reference point (the anchors' span blended by the pivot)
// plus the anchored position, which is the transform's local position x and y: tweening or
// nudging the local position moves the element. The transform's local scale (x, y) and its
// rotation about z apply about the pivot and pass on to the children.
//
// Draw order is sibling order, parents first; an inactive object hides its whole subtree.
class RectLayout : public Behaviour {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  bool clipChildren = false;  // scissor the subtree to this rectangle (scroll views)

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent, `inset` canvas units in from each edge.
  void Stretch(float inset = 0.0f);
  // Fixed size centred on an anchor point.
  void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));

  // Computed now from the canvas down, so it is right even between frames.
  RectState state() const;
  glm::vec2 size() const { return state().size(); }
  bool ContainsWindowPoint(glm::vec2 window) const { return state().Contains(window); }
  glm::vec2 WindowToLocal(glm::vec2 window) const { return state().ToLocal(window); }
  glm::vec2 LocalToWindow(glm::vec2 local) const { return state().ToWindow(local); }
};

// Layout of `child` inside its parent's state. Objects without a RectLayout fill their parent.
RectState LayoutChild(const RectState& parent, const SceneObject& child);
// The same, with the child's and its parent's RectLayout (either may be null) already found.
RectState LayoutChild(const RectState& parent, const Transform& child, const RectLayout* layout,
                      const RectLayout* parentLayout);
// Layout of any object, from its root canvas down; an object under no canvas gets an empty state.
RectState LayoutOf(const SceneObject& object);

}  // namespace engine
