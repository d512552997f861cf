/*
 * Turns the anchors, pivots and transforms of a UI hierarchy into rectangles, each with a matrix
 * to window pixels and a clip. LayoutOf climbs from an object to its top-most canvas, takes that
 * canvas's root state and applies LayoutChild once per level on the way back down. Nothing is
 * cached here: a RectState is a snapshot, out of date as soon as a transform, an anchor or the
 * window changes.
 */
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

bool HasClip(const glm::vec4& clip) {
  return clip != glm::vec4(0.0f);
}

// Overlap of two window-pixel boxes held as min x, min y, max x, max y: (0,0,100,100) with
// (50,20,200,80) gives (50,20,100,80). A missing clip on one side leaves the other unchanged.
glm::vec4 IntersectClip(const glm::vec4& a, const glm::vec4& b) {
  if (!HasClip(a)) return b;
  if (!HasClip(b)) return a;
  glm::vec4 r(std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w));
  // An empty clip must not read as "no clip".
  if (r.x >= r.z || r.y >= r.w) r = glm::vec4(-2.0f, -2.0f, -1.0f, -1.0f);
  return r;
}

}  // namespace

glm::vec2 RectState::ToWindow(glm::vec2 local) const {
  return glm::vec2(toWindow * glm::vec3(local, 1.0f));
}

// Needs an invertible matrix. An element scaled to zero along an axis has none, so Contains checks
// the determinant before calling this.
glm::vec2 RectState::ToLocal(glm::vec2 window) const {
  return glm::vec2(glm::inverse(toWindow) * glm::vec3(window, 1.0f));
}

bool RectState::Contains(glm::vec2 window) const {
  // The clip is in window pixels, so it is compared with the point before any mapping. Points
  // exactly on an edge count as inside, here and in the rectangle test below.
  if (HasClip(clip) &&
      (window.x < clip.x || window.y < clip.y || window.x > clip.z || window.y > clip.w)) {
    return false;
  }
  if (glm::determinant(toWindow) == 0.0f) return false;
  const glm::vec2 p = ToLocal(window);
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

std::array<glm::vec2, 4> RectState::WindowCorners() const {
  return {ToWindow({min.x, max.y}), ToWindow({max.x, max.y}), ToWindow({max.x, min.y}),
          ToWindow({min.x, min.y})};
}

glm::vec2 RectState::pixelSize() const {
  const glm::vec2 s = size();
  // The matrix's first two columns are the local axes in window pixels. Their lengths carry the
  // scale of the canvas and all ancestors, and a rotation does not alter them.
  return {glm::length(glm::vec2(toWindow[0])) * s.x, glm::length(glm::vec2(toWindow[1])) * s.y};
}

float RectState::pixelsPerUnit() const {
  return 0.5f * (glm::length(glm::vec2(toWindow[0])) + glm::length(glm::vec2(toWindow[1])));
}

glm::vec4 RectState::WindowBounds() const {
  const auto corners = WindowCorners();
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi};
}

glm::vec2 RectLayout::anchoredPosition() const {
  return glm::vec2(transform().localPosition());
}

void RectLayout::SetAnchoredPosition(glm::vec2 position) {
  const glm::vec3 p = transform().localPosition();
  // Keeps the local z, which the layout itself does not read.
  transform().SetLocalPosition({position, p.z});
}

void RectLayout::Stretch(float inset) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  // The anchors already span the parent, so the size only has to lose the inset on both sides: an
  // inset of 20 in a 1080 wide parent gives 1080 - 40 = 1040.
  sizeDelta = glm::vec2(-2.0f * inset);
  SetAnchoredPosition(glm::vec2(0.0f));
}

void RectLayout::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  SetAnchoredPosition(position);
}

RectState RectLayout::state() const {
  return LayoutOf(gameObject());
}

RectState LayoutChild(const RectState& parent, const SceneObject& child) {
  const Transform* up = child.transform().parent();
  return LayoutChild(parent, child.transform(), child.GetBehaviour<RectLayout>(),
                     up != nullptr ? up->gameObject().GetBehaviour<RectLayout>() : nullptr);
}

RectState LayoutChild(const RectState& parent, const Transform& t, const RectLayout* r,
                      const RectLayout* pr) {
  const glm::vec2 parentSize = parent.size();
  glm::vec2 size = parentSize;
  glm::vec2 pivot(0.5f);
  // Without a RectLayout the child takes the parent's size, centred on the parent's middle; its
  // transform still applies.
  glm::vec2 reference = parent.min + parentSize * 0.5f;
  if (r != nullptr) {
    // Example: a parent reaching up to (540, 960), both anchors at (1, 1), sizeDelta (100, 50), a
    // centred pivot and local position (-60, -35). The anchors span nothing, so the size is 100 x
    // 50; the origin lands on (480, 925) and the rectangle covers x 430 to 530 and y 900 to 950 of
    // the parent.
    const glm::vec2 lo = parent.min + r->anchorMin * parentSize;
    const glm::vec2 hi = parent.min + r->anchorMax * parentSize;
    size = (hi - lo) + r->sizeDelta;
    pivot = r->pivot;
    reference = lo + (hi - lo) * pivot;
  }
  const glm::vec2 origin = reference + glm::vec2(t.localPosition());
  const glm::quat& q = t.localRotation();
  // The rotated axes are flattened to x and y, so a turn about any axis but z shows as
  // foreshortening or skew.
  const glm::vec2 ax = glm::vec2(q * glm::vec3(1, 0, 0)) * t.localScale().x;
  const glm::vec2 ay = glm::vec2(q * glm::vec3(0, 1, 0)) * t.localScale().y;
  const glm::mat3 local(glm::vec3(ax, 0.0f), glm::vec3(ay, 0.0f), glm::vec3(origin, 1.0f));

  RectState s;
  // Multiplying on the parent's right applies the child's map first, which hands the parent's
  // scale and rotation down the tree.
  s.toWindow = parent.toWindow * local;
  s.min = -pivot * size;
  s.max = (glm::vec2(1.0f) - pivot) * size;
  // A parent that clips passes its own bounds down to everything below it.
  s.clip = parent.clip;
  // The bounds are axis-aligned, so a rotated parent clips to the box around it. An element's own
  // clipChildren does not clip the element itself.
  if (pr != nullptr && pr->clipChildren) s.clip = IntersectClip(parent.clip, parent.WindowBounds());
  return s;
}

RectState LayoutOf(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    chain.push_back(&t->gameObject());
  }
  // The top-most canvas is the root; nested canvases lay out like plain elements.
  int root = -1;
  // The chain runs from the object at index 0 up to the hierarchy's root, so searching from the
  // back meets the top-most canvas first. Objects above that canvas play no part in the layout.
  for (int i = static_cast<int>(chain.size()) - 1; i >= 0; --i) {
    if (chain[static_cast<size_t>(i)]->GetBehaviour<Canvas>() != nullptr) {
      root = i;
      break;
    }
  }
  if (root < 0)
    return RectState{glm::mat3(1.0f), glm::vec2(0.0f), glm::vec2(0.0f), glm::vec4(0.0f)};
  RectState state = chain[static_cast<size_t>(root)]->GetBehaviour<Canvas>()->rootState();
  // Each step needs the state of the level above, hence the walk from just below the canvas down
  // to index 0. For the canvas itself the loop does not run.
  for (int i = root - 1; i >= 0; --i) state = LayoutChild(state, *chain[static_cast<size_t>(i)]);
  return state;
}

}  // namespace engine
