#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RecyclingListView;
class SceneObject;

// Curves for scripted scrolls.
enum class ScrollEase {
  Immediate,
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  OutCubic,
  InOutCubic,
  OutBack
};
float EvaluateScrollEase(ScrollEase ease, float t);

// What a list asks of whoever feeds it. Indices run 0..count-1 from the list's start (left).
class ListViewDataSource {
 public:
  virtual ~ListViewDataSource() = default;
  virtual int GetNumberOfCells(RecyclingListView& list) = 0;
  // Width of the cell along the scroll axis, in the list's units.
  virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
  // The cell to show for an entry: take one from list.GetCellView(...) and fill it.
  virtual SceneObject* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

// A horizontal scrolling list that only keeps cells for the entries in view: cells that scroll
// out are hidden and handed out again for entries that scroll in. Positions are measured in the
// list's own units from the start of the content; the scroll position runs from 0 to
// scrollSize() (content length minus the viewport, 0 when everything fits). Dragging scrolls it
// with inertia; JumpToDataIndex scrolls to an entry over time (real time), clamped to the ends.
// The list clips its cells to its rectangle. No looping.
class RecyclingListView : public Behaviour, public PointerDownHandler, public DragHandler {
 public:
  // Makes a new cell under `parent` (the list's content).
  using CellFactory = std::function<SceneObject*(SceneObject& parent)>;

  float spacing = 0.0f;
  float padding = 0.0f;  // before the first and after the last cell
  bool inertia = true;
  float wheelStep = 160.0f;         // scrolled by one mouse wheel notch over the list
  float decelerationRate = 0.135f;  // fraction of the fling speed left after one second
  // The normalised scroll position (x: 0 at the start, 1 at the end; y unused) after each change.
  UiEvent<glm::vec2> onValueChanged;

  // The source must outlive the list or be a behaviour (then it is dropped when destroyed).
  void SetDataSource(ListViewDataSource* source);
  // Rebuilds every cell and sets the scroll position to `scrollPositionFactor` of scrollSize().
  // Harmless without a data source.
  void ReloadData(float scrollPositionFactor = 0.0f);
  // A hidden cell made from the same template, or a new one (null when the template is missing).
  SceneObject* GetCellView(std::string_view templatePath);
  SceneObject* GetCellView(std::string_view key, const CellFactory& factory);

  int numberOfCells() const { return static_cast<int>(sizes_.size()); }
  float viewportSize() const;
  float contentSize() const;
  float scrollSize() const;
  float scrollPosition() const { return scrollPosition_; }
  void SetScrollPosition(float position);  // stops a running jump
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(float x) { SetScrollPosition(x * scrollSize()); }

  // The entry under a content position (clamped to the entries; -1 when empty).
  int GetCellIndexAtPosition(float position) const;
  // The scroll position that puts the entry at the list's start edge (clamped).
  float GetScrollPositionForDataIndex(int dataIndex) const;
  int startVisibleCellIndex() const { return GetCellIndexAtPosition(scrollPosition_); }
  int lastVisibleCellIndex() const;
  void JumpToDataIndex(int dataIndex, ScrollEase ease = ScrollEase::Immediate, float seconds = 0.0f,
                       std::function<void()> onComplete = {});
  bool isJumping() const { return jumping_; }
  bool isDragging() const { return dragging_; }
  float velocity() const { return velocity_; }

  // Cells now showing an entry, and hidden ones waiting for reuse.
  SceneObject* GetActiveCell(int dataIndex) const;
  int activeCellCount() const { return static_cast<int>(active_.size()); }
  int pooledCellCount() const;
  SceneObject* content();

  void Awake() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 private:
  struct Cell {
    Ref<SceneObject> object;
    std::string key;
    int dataIndex = -1;  // -1 while pooled
  };

  ListViewDataSource* source() const;
  void SetScroll(float position, bool notify);
  void RefreshCells();
  void Recycle(Cell& cell);
  void PlaceCell(SceneObject& object, int dataIndex);
  float LocalX(glm::vec2 window) const;

  ListViewDataSource* source_ = nullptr;
  Ref<Behaviour> sourceOwner_;
  bool sourceIsBehaviour_ = false;
  Ref<SceneObject> content_;
  std::vector<float> sizes_;
  std::vector<float> offsets_;
  std::vector<Cell> cells_;
  std::vector<size_t> active_;  // indices into cells_
  float scrollPosition_ = 0.0f;
  float lastViewport_ = -1.0f;

  bool jumping_ = false;
  float jumpFrom_ = 0.0f;
  float jumpTo_ = 0.0f;
  float jumpSeconds_ = 0.0f;
  float jumpElapsed_ = 0.0f;
  ScrollEase jumpEase_ = ScrollEase::Linear;
  std::function<void()> jumpDone_;

  bool dragging_ = false;
  float lastDragX_ = 0.0f;
  float dragMoved_ = 0.0f;
  float velocity_ = 0.0f;
};

}  // namespace engine
