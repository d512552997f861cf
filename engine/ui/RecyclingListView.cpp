/*
 * Scrolls a horizontal list while keeping only the cells in view active. ReloadData asks the
 * source for the count and sizes and lays out offsets; the source must be set before it. Wheel,
 * drag, fling and jump all move the list through SetScroll, which clamps the position, shifts the
 * content and refreshes the cells. RefreshCells pools cells that left the view and asks the source
 * for missing ones, and the source gets its objects from GetCellView. A cell's `dataIndex` tracks
 * this: -1 when pooled, kClaimed when handed out, otherwise the item it shows.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectLayout.h"

namespace engine {
namespace {

constexpr int kClaimed = -2;  // handed to the data source, not yet placed
constexpr float kEdgeEpsilon = 1e-3f;
constexpr float kStopSpeed = 1.0f;  // units per second below which a fling stops

}  // namespace

float EvaluateScrollEase(ScrollEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case ScrollEase::Immediate:
      return 1.0f;
    case ScrollEase::Linear:
      return t;
    case ScrollEase::InQuad:
      return t * t;
    case ScrollEase::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case ScrollEase::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case ScrollEase::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case ScrollEase::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * std::pow(1.0f - t, 3.0f);
    case ScrollEase::OutBack: {
      // This curve passes 1 before settling: t = 0.5 gives about 1.09. SetScroll clamps the
      // overshoot at the ends of the list.
      constexpr float c = 1.70158f;
      const float u = t - 1.0f;
      return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
    }
  }
  return t;
}

void RecyclingListView::Awake() {
  RectLayout* layout = gameObject().GetBehaviour<RectLayout>();
  if (layout == nullptr) layout = &gameObject().AddBehaviour<RectLayout>();
  layout->clipChildren = true;
  content();
}

SceneObject* RecyclingListView::content() {
  if (!content_) {
    SceneObject& c = world().CreateObject("Content", &gameObject());
    RectLayout& r = c.AddBehaviour<RectLayout>();
    // Pinned to the viewport's left edge at full height with its pivot on the left, so a local x
    // of -position scrolls by exactly that amount.
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {0.0f, 1.0f};
    r.pivot = {0.0f, 0.5f};
    r.sizeDelta = {contentSize(), 0.0f};
    content_.Reset(&c);
  }
  return content_.get();
}

void RecyclingListView::SetDataSource(ListViewDataSource* source) {
  source_ = source;
  // A source that is also a behaviour is tracked through a Ref, so source() returns null once it
  // is gone. Any other source must outlive its use here or be replaced first.
  auto* owner = dynamic_cast<Behaviour*>(source);
  sourceIsBehaviour_ = owner != nullptr;
  sourceOwner_.Reset(owner);
}

ListViewDataSource* RecyclingListView::source() const {
  if (sourceIsBehaviour_ && !sourceOwner_) return nullptr;
  return source_;
}

// ---------------------------------------------------------------- measures

float RecyclingListView::viewportSize() const {
  return std::max(0.0f, LayoutOf(gameObject()).size().x);
}

float RecyclingListView::contentSize() const {
  if (sizes_.empty()) return 0.0f;
  // The last offset already includes the leading padding and the gaps. Padding 10, spacing 5 and
  // two cells of 100 give offsets 10 and 115 and a content size of 225.
  return offsets_.back() + sizes_.back() + padding;
}

float RecyclingListView::scrollSize() const {
  return std::max(0.0f, contentSize() - viewportSize());
}

glm::vec2 RecyclingListView::normalizedPosition() const {
  const float size = scrollSize();
  return {size > 0.0f ? scrollPosition_ / size : 0.0f, 0.0f};
}

int RecyclingListView::GetCellIndexAtPosition(float position) const {
  if (offsets_.empty()) return -1;
  // Finds the first cell starting beyond the position, then steps back one. With offsets 10 and
  // 115, position 112 in the gap gives cell 0, 115 gives cell 1, and 3 gives -1, clamped to 0.
  const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
  const int index = static_cast<int>(it - offsets_.begin()) - 1;
  return std::clamp(index, 0, numberOfCells() - 1);
}

float RecyclingListView::GetScrollPositionForDataIndex(int dataIndex) const {
  if (offsets_.empty()) return 0.0f;
  const int i = std::clamp(dataIndex, 0, numberOfCells() - 1);
  // The first cell maps to 0 so the leading padding shows. Cells near the end stop at the scroll
  // limit instead of reaching the left edge.
  return std::clamp(i == 0 ? 0.0f : offsets_[static_cast<size_t>(i)], 0.0f, scrollSize());
}

int RecyclingListView::lastVisibleCellIndex() const {
  const float view = viewportSize();
  if (view <= kEdgeEpsilon) return startVisibleCellIndex();
  // The epsilon keeps out a cell that starts exactly on the right edge of the view.
  return GetCellIndexAtPosition(scrollPosition_ + view - kEdgeEpsilon);
}

SceneObject* RecyclingListView::GetActiveCell(int dataIndex) const {
  for (size_t i : active_) {
    if (cells_[i].dataIndex == dataIndex) return cells_[i].object.get();
  }
  return nullptr;
}

int RecyclingListView::pooledCellCount() const {
  return static_cast<int>(std::count_if(
      cells_.begin(), cells_.end(), [](const Cell& c) { return c.object && c.dataIndex == -1; }));
}

// ---------------------------------------------------------------- data and cells

void RecyclingListView::ReloadData(float scrollPositionFactor) {
  ListViewDataSource* src = source();
  if (src == nullptr) return;
  // Everything returns to the pool first, since old indices may mean other items after the reload.
  for (size_t i : active_) Recycle(cells_[i]);
  active_.clear();
  const int count = std::max(0, src->GetNumberOfCells(*this));
  sizes_.assign(static_cast<size_t>(count), 0.0f);
  offsets_.assign(static_cast<size_t>(count), 0.0f);
  float offset = padding;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    sizes_[k] = std::max(0.0f, src->GetCellViewSize(*this, i));
    offsets_[k] = offset;
    offset += sizes_[k] + spacing;
  }
  if (RectLayout* r = content()->GetBehaviour<RectLayout>()) r->sizeDelta.x = contentSize();
  jumping_ = false;
  velocity_ = 0.0f;
  // No clamped position equals -1, so SetScroll cannot take its early return.
  scrollPosition_ = -1.0f;  // always refresh and report
  SetScroll(std::clamp(scrollPositionFactor, 0.0f, 1.0f) * scrollSize(), true);
}

SceneObject* RecyclingListView::GetCellView(std::string_view templatePath) {
  const std::string path(templatePath);
  return GetCellView(
      path, [path](SceneObject& parent) { return parent.world().Instantiate(path, &parent); });
}

SceneObject* RecyclingListView::GetCellView(std::string_view key, const CellFactory& factory) {
  std::erase_if(cells_, [](const Cell& c) { return !c.object; });
  for (Cell& cell : cells_) {
    if (cell.dataIndex == -1 && cell.key == key) {
      // Claimed at once, so a second request before placement cannot receive the same object.
      cell.dataIndex = kClaimed;
      cell.object->SetActive(true);
      return cell.object.get();
    }
  }
  SceneObject* made = factory ? factory(*content()) : nullptr;
  if (made == nullptr) return nullptr;
  // Cell offsets are measured inside the content, so an object the factory put elsewhere is moved
  // there.
  if (made->transform().parent() != &content()->transform()) {
    made->transform().SetParent(&content()->transform(), false);
  }
  made->SetActive(true);
  cells_.push_back({Ref<SceneObject>(made), std::string(key), kClaimed});
  return made;
}

void RecyclingListView::Recycle(Cell& cell) {
  cell.dataIndex = -1;
  if (SceneObject* o = cell.object.get()) o->SetActive(false);
}

void RecyclingListView::PlaceCell(SceneObject& object, int dataIndex) {
  RectLayout* r = object.GetBehaviour<RectLayout>();
  if (r == nullptr) r = &object.AddBehaviour<RectLayout>();
  // Only the horizontal layout is set; the cell's height, vertical anchors and y position stay its
  // own.
  r->anchorMin.x = r->anchorMax.x = 0.0f;
  r->pivot.x = 0.0f;
  r->sizeDelta.x = sizes_[static_cast<size_t>(dataIndex)];
  const glm::vec2 p = r->anchoredPosition();
  r->SetAnchoredPosition({offsets_[static_cast<size_t>(dataIndex)], p.y});
}

void RecyclingListView::RefreshCells() {
  lastViewport_ = viewportSize();
  ListViewDataSource* src = source();
  const int first = GetCellIndexAtPosition(scrollPosition_);
  // An empty list gives -1 for both ends, so every active cell is pooled and no new one is
  // requested.
  const int last = std::max(first, lastVisibleCellIndex());

  // Cells that left the view (or whose object is gone) go back to the pool.
  std::vector<size_t> keep;
  for (size_t i : active_) {
    Cell& cell = cells_[i];
    if (src != nullptr && cell.object && cell.dataIndex >= first && cell.dataIndex <= last) {
      keep.push_back(i);
    } else {
      Recycle(cell);
    }
  }
  active_ = std::move(keep);
  if (src == nullptr || first < 0) return;

  for (int d = first; d <= last; ++d) {
    if (GetActiveCell(d) != nullptr) continue;
    SceneObject* shown = src->GetCellView(*this, d, d);
    // The source may have claimed several cells, so all are checked: the returned one is placed
    // and the rest go back. An object that did not come from GetCellView matches no cell and is
    // not tracked.
    for (size_t i = 0; i < cells_.size(); ++i) {
      Cell& cell = cells_[i];
      if (cell.dataIndex != kClaimed) continue;
      if (shown != nullptr && cell.object.get() == shown) {
        cell.dataIndex = d;
        active_.push_back(i);
        PlaceCell(*shown, d);
      } else {
        Recycle(cell);  // handed out but not used
      }
    }
  }
}

// ---------------------------------------------------------------- scrolling

void RecyclingListView::SetScroll(float position, bool notify) {
  position = std::clamp(position, 0.0f, scrollSize());
  // A viewport change must pass even at the same position, since it can bring other cells into
  // view.
  if (position == scrollPosition_ && viewportSize() == lastViewport_) return;
  scrollPosition_ = position;
  SceneObject* c = content();
  const glm::vec3 p = c->transform().localPosition();
  c->transform().SetLocalPosition({-position, p.y, p.z});
  RefreshCells();
  // Notified last, so listeners find the content moved and the cells already refreshed.
  if (notify) onValueChanged.Invoke(normalizedPosition());
}

void RecyclingListView::SetScrollPosition(float position) {
  jumping_ = false;
  velocity_ = 0.0f;
  SetScroll(position, true);
}

void RecyclingListView::JumpToDataIndex(int dataIndex, ScrollEase ease, float seconds,
                                        std::function<void()> onComplete) {
  velocity_ = 0.0f;
  const float target = GetScrollPositionForDataIndex(dataIndex);
  // Later code divides by the duration, so zero or negative times finish here, and the callback
  // runs before this call returns.
  if (ease == ScrollEase::Immediate || seconds <= 0.0f || numberOfCells() == 0) {
    jumping_ = false;
    SetScroll(target, true);
    if (onComplete) onComplete();
    return;
  }
  jumping_ = true;
  jumpFrom_ = scrollPosition_;
  jumpTo_ = target;
  jumpSeconds_ = seconds;
  jumpElapsed_ = 0.0f;
  jumpEase_ = ease;
  jumpDone_ = std::move(onComplete);
}

void RecyclingListView::Update() {
  const float dt = Time::unscaledDeltaTime;
  // Reapplying the position after a resize clamps it to the new scroll range and fills or empties
  // the changed width.
  if (viewportSize() != lastViewport_) SetScroll(scrollPosition_, true);

  if (const Input* input = world().FindSystem<Input>(); input != nullptr && !dragging_) {
    for (const WheelEvent& wheel : input->wheelEvents()) {
      const glm::vec4 b = LayoutOf(gameObject()).WindowBounds();
      if (wheel.position.x < b.x || wheel.position.x > b.z || wheel.position.y < b.y ||
          wheel.position.y > b.w) {
        continue;
      }
      // The wheel takes over from a running jump or fling, which would otherwise overwrite its
      // position.
      jumping_ = false;
      velocity_ = 0.0f;
      SetScroll(scrollPosition_ + wheel.steps * wheelStep, true);
    }
  }

  if (jumping_) {
    jumpElapsed_ += dt;
    const float t = std::min(1.0f, jumpElapsed_ / jumpSeconds_);
    SetScroll(jumpFrom_ + (jumpTo_ - jumpFrom_) * EvaluateScrollEase(jumpEase_, t), true);
    if (t >= 1.0f) {
      jumping_ = false;
      // The callback is moved out and the jump ended before the call, so it can start another jump
      // without that being cleared afterwards.
      std::function<void()> done = std::move(jumpDone_);
      jumpDone_ = nullptr;
      if (done) done();
    }
    return;
  }
  if (dragging_) {
    // Averages the old speed with this frame's: 10 units in 0.02 s gives 250 from rest, then 375
    // if repeated. Frames without movement halve it, so holding still before release weakens the
    // fling.
    if (dt > 0.0f) velocity_ = 0.5f * velocity_ + 0.5f * (dragMoved_ / dt);
    dragMoved_ = 0.0f;
    return;
  }
  if (velocity_ == 0.0f) return;
  const float before = scrollPosition_;
  SetScroll(scrollPosition_ + velocity_ * dt, true);
  // The rate is the share of speed kept per second, independent of frame rate: 0.25 leaves half
  // after half a second.
  velocity_ *= std::pow(decelerationRate, dt);
  // An unchanged position means the list has hit an end, so the fling stops there.
  if (scrollPosition_ == before || std::abs(velocity_) < kStopSpeed) velocity_ = 0.0f;
}

// ---------------------------------------------------------------- pointers

float RecyclingListView::LocalX(glm::vec2 window) const {
  // Measured in the viewport, not the content, because the content moves under the pointer during
  // a drag.
  return LayoutOf(gameObject()).ToLocal(window).x;
}

void RecyclingListView::OnPointerDown(const PointerEventData& /*e*/) {
  // A touch stops a fling at once, but a jump runs on until a drag begins.
  velocity_ = 0.0f;
}

void RecyclingListView::OnBeginDrag(const PointerEventData& e) {
  jumping_ = false;
  // A jump interrupted by a drag never calls its completion callback.
  jumpDone_ = nullptr;
  dragging_ = true;
  velocity_ = 0.0f;
  dragMoved_ = 0.0f;
  lastDragX_ = LocalX(e.position);
}

void RecyclingListView::OnDrag(const PointerEventData& e) {
  const float x = LocalX(e.position);
  const float before = scrollPosition_;
  SetScroll(scrollPosition_ - (x - lastDragX_), true);
  lastDragX_ = x;
  // Counts the movement left after clamping, so pulling against an end builds up no speed.
  dragMoved_ += scrollPosition_ - before;
}

void RecyclingListView::OnEndDrag(const PointerEventData& /*e*/) {
  const float dt = Time::unscaledDeltaTime;
  // Includes movement since the last Update, which would otherwise be missing from the fling
  // speed.
  if (dragMoved_ != 0.0f && dt > 0.0f) velocity_ = 0.5f * velocity_ + 0.5f * (dragMoved_ / dt);
  dragMoved_ = 0.0f;
  dragging_ = false;
  if (!inertia) velocity_ = 0.0f;
}

}  // namespace engine
