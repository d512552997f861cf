/*
 * Runs the UI of a world: it lays out the canvases, draws their graphics and turns pointer and key
 * input into handler calls. Rebuild flattens the active canvases into a list of graphics in draw
 * order; OnLateUpdate emits that list front to back, and Raycast searches a fresh one backwards
 * for the top-most hit. A press picks its target objects once and stores them under the pointer's
 * id, and later moves and the release go to those objects whatever lies under the pointer.
 * Handlers run in the middle of this and may change the scene, so targets are held as Refs and
 * checked again before each call.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TouchPad.h"

namespace engine {
namespace {

// Applies the same enabled test as Send, so an object whose only handler is disabled does not stop
// the bubbling and swallow the event.
template <class Handler>
bool HasHandler(const SceneObject& object) {
  for (const auto& b : object.behaviours()) {
    if (b->isActiveAndEnabled() && dynamic_cast<Handler*>(b.get()) != nullptr) return true;
  }
  return false;
}

// One object takes the whole press, so any of the four kinds is enough to stop at it: a child that
// only handles moves keeps the click from a parent. Drag handlers are looked up separately, which
// lets a list scroll while its cell holds the press.
bool HasPressHandler(const SceneObject& object) {
  return HasHandler<PointerDownHandler>(object) || HasHandler<PointerUpHandler>(object) ||
         HasHandler<PointerClickHandler>(object) || HasHandler<PointerMoveHandler>(object);
}

// The object itself or its nearest ancestor that passes `test`.
template <class Test>
SceneObject* Bubble(SceneObject* from, Test test) {
  for (Transform* t = from != nullptr ? &from->transform() : nullptr; t != nullptr;
       t = t->parent()) {
    if (test(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Calls `fn` on every enabled behaviour of the object that implements the handler. Handlers may
// add behaviours or deactivate the object, so the list is copied and rechecked.
template <class Handler, class Fn>
void Send(const Ref<SceneObject>& target, Fn fn) {
  SceneObject* object = target.get();
  // A target destroyed or hidden since the press hears nothing more.
  if (object == nullptr || !object->activeInHierarchy()) return;
  std::vector<Ref<Behaviour>> behaviours;
  for (const auto& b : object->behaviours()) behaviours.emplace_back(b.get());
  // A behaviour added by a handler during this loop is not in the copy and first hears the next
  // event. An exception is logged for its handler alone, and the rest still get the call.
  for (const Ref<Behaviour>& ref : behaviours) {
    Behaviour* b = ref.get();
    if (b == nullptr || !b->isActiveAndEnabled() || b->isDestroying()) continue;
    if (auto* handler = dynamic_cast<Handler*>(b)) {
      try {
        fn(*handler);
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
  }
}

bool IsUnder(const SceneObject* object, const SceneObject* ancestor) {
  return object != nullptr && ancestor != nullptr &&
         object->transform().IsChildOf(ancestor->transform());
}

}  // namespace

UISystem::UISystem(World& world)
    : System(world), input_(world.GetSystem<Input>()), overlay_(world.GetSystem<Overlay2D>()) {}

// Sums all enabled pads, so two pads swiped at once add up. Names other than the two axes give 0.
float UISystem::GetAxis(std::string_view name) const {
  const bool horizontal = name == "Horizontal";
  if (!horizontal && name != "Vertical") return 0.0f;
  float sum = 0.0f;
  for (const Ref<TouchPad>& ref : pads_) {
    const TouchPad* pad = ref.get();
    if (pad == nullptr || !pad->isActiveAndEnabled()) continue;
    sum += horizontal ? pad->horizontal() : pad->vertical();
  }
  return sum;
}

// Registering twice has no effect. The order of the list matters: it settles ties in sortOrder,
// and ScaleAt falls back to the first enabled entry.
void UISystem::RegisterCanvas(Canvas& canvas) {
  for (const Ref<Canvas>& c : canvases_) {
    if (c.get() == &canvas) return;
  }
  canvases_.emplace_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
  // Sweeps out Refs whose canvas is already gone along with the one asked for.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UISystem::RegisterTouchPad(TouchPad& pad) {
  for (const Ref<TouchPad>& p : pads_) {
    if (p.get() == &pad) return;
  }
  pads_.emplace_back(pad);
}

void UISystem::UnregisterTouchPad(TouchPad& pad) {
  std::erase_if(pads_, [&](const Ref<TouchPad>& p) { return !p || p.get() == &pad; });
}

// ---------------------------------------------------------------- layout and drawing

void UISystem::Rebuild() {
  drawables_.clear();
  // Dead entries must go first, as the loop below uses each canvas without a null check.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c->isActiveAndEnabled()) continue;
    const Transform* up = c->transform().parent();
    // A canvas inside another is laid out as part of it.
    if (up != nullptr && up->gameObject().GetBehaviourInParent<Canvas>() != nullptr) continue;
    roots.push_back(c);
  }
  // The sort has to be stable to keep canvases of equal sortOrder in registration order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  // Canvases not drawn now give up their trees; they are walked again when they come back.
  std::erase_if(trees_, [&](const Tree& t) {
    return std::find(roots.begin(), roots.end(), t.canvas.get()) == roots.end();
  });
  for (Canvas* c : roots) {
    const Tree& tree = TreeOf(*c);
    // states_ is shared scratch space, one slot per node of the current canvas. The next canvas
    // overwrites it, so each drawable gets its own copy of the state.
    states_.resize(tree.nodes.size());
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const Node& n = tree.nodes[i];
      // Nodes are stored parents first, so the parent's slot is already filled when a child reads
      // it. Layout is computed anew on every rebuild; only the walk of the hierarchy is cached.
      states_[i] = n.parent < 0 ? c->rootState()
                                : LayoutChild(states_[static_cast<size_t>(n.parent)], *n.transform,
                                              n.layout, n.parentLayout);
      for (size_t g = 0; g < n.graphicCount; ++g) {
        drawables_.push_back({tree.graphics[n.firstGraphic + g], states_[i]});
      }
    }
  }
}

// Returns the flattened tree of a canvas, walking the hierarchy again only when its treeVersion
// differs from the stored one. The nodes hold plain pointers to transforms, layouts and graphics,
// so any change that adds, removes, enables or disables one of them has to show in that version.
// Use the returned reference for the current canvas only, since the next call may add to trees_.
const UISystem::Tree& UISystem::TreeOf(Canvas& canvas) {
  Tree* tree = nullptr;
  for (Tree& t : trees_) {
    if (t.canvas.get() == &canvas) tree = &t;
  }
  const uint64_t version = canvas.gameObject().treeVersion();
  if (tree != nullptr && tree->version == version) return *tree;
  if (tree == nullptr) {
    tree = &trees_.emplace_back();
    tree->canvas.Reset(&canvas);
  }
  tree->version = version;
  tree->nodes.clear();
  tree->graphics.clear();
  Collect(*tree, canvas.gameObject(), -1);
  return *tree;
}

// Appends the object and then its active children, depth first, which yields parents before
// children and siblings in order. A node's graphics sit side by side in the shared list: with
// three already there, an object with two gets firstGraphic 3 and graphicCount 2.
void UISystem::Collect(Tree& tree, const SceneObject& object, int parent) {
  const Transform* up = object.transform().parent();
  Node node{&object.transform(),
            object.GetBehaviour<RectLayout>(),
            up != nullptr ? up->gameObject().GetBehaviour<RectLayout>() : nullptr,
            parent,
            tree.graphics.size(),
            0};
  for (const auto& b : object.behaviours()) {
    auto* graphic = dynamic_cast<Graphic*>(b.get());
    if (graphic != nullptr && graphic->isActiveAndEnabled()) tree.graphics.push_back(graphic);
  }
  node.graphicCount = tree.graphics.size() - node.firstGraphic;
  // The index is passed down rather than a pointer, because the recursion grows the node list and
  // may move its elements.
  const int index = static_cast<int>(tree.nodes.size());
  tree.nodes.push_back(node);
  for (const Transform* child : object.transform().children()) {
    const SceneObject& c = child->gameObject();
    if (c.activeInHierarchy() && !c.isDestroying()) Collect(tree, c, index);
  }
}

void UISystem::OnLateUpdate() {
  Rebuild();
  for (const Drawable& d : drawables_) d.graphic->Emit(d.state, overlay_.list);
}

SceneObject* UISystem::Raycast(glm::vec2 window) {
  // Rebuilds on each call, so a hit test sees what earlier handlers in the same frame moved,
  // showed or hid.
  Rebuild();
  // What is drawn last lies on top, hence the reverse order. The first raycast target under the
  // point wins even if neither it nor its ancestors have a handler, so it blocks what lies
  // beneath.
  for (auto it = drawables_.rbegin(); it != drawables_.rend(); ++it) {
    if (it->graphic->raycastTarget && it->state.Contains(window)) return &it->graphic->gameObject();
  }
  return nullptr;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  // True only while the pointer is held and its press found a press or drag handler; a hovering
  // mouse has no entry and gives false.
  return it != pointers_.end() && (it->second.press || it->second.drag);
}

// ---------------------------------------------------------------- pointers

float UISystem::ScaleAt(const SceneObject* object) const {
  const Canvas* canvas = object != nullptr ? object->GetBehaviourInParent<Canvas>() : nullptr;
  if (canvas == nullptr) {
    for (const Ref<Canvas>& c : canvases_) {
      if (c && c->isActiveAndEnabled()) {
        canvas = c.get();
        break;
      }
    }
  }
  if (canvas != nullptr) return canvas->scaleFactor();
  return Canvas::ScaleFor(overlay_.screenSize, {1080.0f, 1920.0f}, CanvasMatch::Expand);
}

PointerEventData UISystem::MakeData(int id, const PointerState& p, glm::vec2 delta) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.delta = delta;
  e.totalDelta = p.totalDelta;
  e.dragging = p.dragging;
  e.canvasScale = p.scale;
  e.pressTarget = p.press.get();
  return e;
}

void UISystem::OnInput() {
  // Pointers come before keys, each event delivered in full before the next is hit-tested.
  for (const PointerEvent& e : input_.pointerEvents()) HandlePointer(e);
  HandleKeys();
}

void UISystem::HandlePointer(const PointerEvent& event) {
  const int id = event.id;
  if (event.phase == PointerPhase::Down) {
    PointerState p;
    p.position = p.pressPosition = event.position;
    SceneObject* hit = Raycast(event.position);
    // The scale is fixed here for the whole gesture, so its deltas stay in one unit even if the
    // window changes before the release.
    p.scale = ScaleAt(hit);
    p.press = Bubble(hit, HasPressHandler);
    p.drag = Bubble(hit, HasHandler<DragHandler>);
    // Stored before any handler runs, and also when nothing was hit. The handlers are sent to
    // through the local copy, so they may alter the table.
    pointers_[id] = p;
    const PointerEventData data = MakeData(id, p, glm::vec2(0.0f));
    Send<PointerDownHandler>(p.press, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    return;
  }

  const auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // a hovering mouse
  PointerState& p = it->second;
  const glm::vec2 moved = event.position - p.position;
  // Window pixels with y down become canvas units with y up: at scale 0.5, a move of (10, 20)
  // pixels is (20, -40) units.
  const glm::vec2 delta = glm::vec2(moved.x, -moved.y) / p.scale;
  p.position = event.position;
  p.totalDelta += delta;
  bool beginDrag = false;
  // Measures the straight distance from the press point in canvas units, not the path travelled.
  // Once set, dragging stays set even if the pointer returns.
  if (!p.dragging && glm::length(p.position - p.pressPosition) / p.scale >= dragThreshold) {
    p.dragging = beginDrag = true;
  }
  // Copies, because the entry's press may be reset below and the entry itself is erased on
  // release.
  const Ref<SceneObject> press = p.press;
  const Ref<SceneObject> drag = p.drag;

  if (event.phase == PointerPhase::Move) {
    // Built before a drag can take the press away, so this move's drag calls still carry the
    // pressed object; on later moves pressTarget is null.
    const PointerEventData data = MakeData(id, p, delta);
    if (delta != glm::vec2(0.0f)) {
      Send<PointerMoveHandler>(press, [&](PointerMoveHandler& h) { h.OnPointerMove(data); });
    }
    if (beginDrag && drag) {
      if (press && press.get() != drag.get()) {
        // Another object takes the drag: the pressed one is released and gets no click.
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        p.press.Reset();
        p.eligibleForClick = false;
      }
      Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(data); });
    }
    // The move that begins the drag also delivers its first OnDrag, so the distance covered in
    // that step is not lost.
    if (p.dragging && drag) Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(data); });
    return;
  }

  // Up. The state leaves the table first: a handler may press again.
  const PointerState last = p;
  pointers_.erase(it);
  const PointerEventData data = MakeData(id, last, delta);
  // A release can arrive at a new position; its movement is delivered first so that the moves add
  // up to totalDelta.
  if (delta != glm::vec2(0.0f) && press) {
    Send<PointerMoveHandler>(press, [&](PointerMoveHandler& h) { h.OnPointerMove(data); });
  }
  if (press) {
    Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // Tests the point again after the up handlers, which may have moved or hidden things. The hit
    // is often a graphic below the pressed object, such as a button's label image, so its ancestry
    // is checked rather than equality.
    if (last.eligibleForClick && IsUnder(Raycast(event.position), press.get())) {
      Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
  }
  if (last.dragging && drag) Send<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(data); });
}

// ---------------------------------------------------------------- keyboard gestures

TouchPad* UISystem::KeyboardPad() const {
  for (const Ref<TouchPad>& ref : pads_) {
    TouchPad* pad = ref.get();
    if (pad != nullptr && pad->isActiveAndEnabled() && pad->keyboardGestures) return pad;
  }
  return nullptr;
}

// Plays key presses as gestures on one pad. An arrow or WASD key gives a press now and the release
// and click on the next call; Space gives a whole tap at once.
void UISystem::HandleKeys() {
  const auto gestureData = [&](SceneObject& target, bool dragging) {
    PointerState p;
    // Local (0, 0) is the pivot, so the gesture happens there. This state is never put in
    // pointers_, so IsPointerOverUI does not report it.
    p.position = p.pressPosition = LayoutOf(target).ToWindow(glm::vec2(0.0f));
    p.scale = ScaleAt(&target);
    p.dragging = dragging;
    p.press = Ref<SceneObject>(&target);
    return MakeData(kKeyboardPointerId, p, glm::vec2(0.0f));
  };

  // Runs before the search for a pad, so a started swipe is finished even if no pad takes keys any
  // more. The click carries dragging set, which lets a handler tell a swipe from a tap.
  if (keyUpPending_) {
    keyUpPending_ = false;
    if (SceneObject* target = keyGestureTarget_.get()) {
      const PointerEventData data = gestureData(*target, true);
      Send<PointerUpHandler>(keyGestureTarget_, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      Send<PointerClickHandler>(keyGestureTarget_,
                                [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    keyGestureTarget_.Reset();
  }

  TouchPad* pad = KeyboardPad();
  if (pad == nullptr) return;
  glm::vec2 swipe(0.0f);
  // Two keys for the same direction count once, opposite directions cancel to no gesture, and
  // Right with Up gives a diagonal.
  if (input_.GetKeyDown(Key::Left) || input_.GetKeyDown(Key::A)) swipe.x -= kKeySwipe;
  if (input_.GetKeyDown(Key::Right) || input_.GetKeyDown(Key::D)) swipe.x += kKeySwipe;
  if (input_.GetKeyDown(Key::Up) || input_.GetKeyDown(Key::W)) swipe.y += kKeySwipe;
  if (input_.GetKeyDown(Key::Down) || input_.GetKeyDown(Key::S)) swipe.y -= kKeySwipe;
  const Ref<SceneObject> target(&pad->gameObject());

  if (swipe != glm::vec2(0.0f)) {
    pad->AddMovement(swipe);
    const PointerEventData data = gestureData(*target, false);
    Send<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    keyGestureTarget_ = target;
    keyUpPending_ = true;
  }
  // The target is tested again because the swipe's handlers just above may have destroyed it.
  if (input_.GetKeyDown(Key::Space) && target) {
    const PointerEventData data = gestureData(*target, false);
    Send<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    Send<PointerUpHandler>(target, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    Send<PointerClickHandler>(target, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
}

}  // namespace engine
