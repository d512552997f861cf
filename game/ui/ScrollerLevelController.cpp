#include "game/ui/ScrollerLevelController.h"

#include <algorithm>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "game/shell/Extension.h"
#include "game/shell/KeySave.h"
#include "game/ui/CellLevelView.h"
#include "game/ui/PanelBind.h"

namespace game {

void ScrollerLevelController::OnEnable() {
  LoadLargeData();
}

void ScrollerLevelController::Start() {
  if (scroller) {
    scroller->SetDataSource(this);
    scroller->onValueChanged.AddListener(
        [self = engine::Ref<ScrollerLevelController>(this)](glm::vec2 pos) {
          if (self) self->CheckBtnLeftRight(pos);
        });
  }
  BindClick(btnLeft, *this, &ScrollerLevelController::TurnLeft);
  BindClick(btnRight, *this, &ScrollerLevelController::TurnRight);
  // The load in OnEnable may have come before the list had this data source, so it is repeated.
  LoadLargeData();
}

void ScrollerLevelController::LoadLargeData() {
  const int current = engine::SettingsStore::Current().GetInt(KeySave::CurrentLevelUI, 0);
  const int n = current > 2 ? current + 3 : 6;
  // The list reaches at least the end of the level bar's group of five, so the page it settles
  // on shows the same levels as the bar above it.
  _data.count = std::max(n - 1, GroupStart(current) + kPage - 1);
  if (scroller) {
    scroller->ReloadData(static_cast<float>(n - kPage) / static_cast<float>(n));
  }
  if (n >= 7) {
    Extension::StartDelayAction(*this, kJumpDelay, true,
                                [self = engine::Ref<ScrollerLevelController>(this)] {
                                  if (self) self->JumpOnStart();
                                });
  }
}

void ScrollerLevelController::JumpTo(int dataIndex) {
  if (scroller) scroller->JumpToDataIndex(dataIndex, hScrollerTweenType, hScrollerTweenTime);
}

int ScrollerLevelController::GroupStart(int current) {
  return current > 0 ? (current - 1) / kPage * kPage + 1 : 1;
}

void ScrollerLevelController::JumpOnStart() {
  // To the first level of the bar's group: one story in the bar and the list.
  const int current = engine::SettingsStore::Current().GetInt(KeySave::CurrentLevelUI, 0);
  if (scroller) JumpTo(GroupStart(current) - 1);
}

// Pages are counted from the cell at the present scroll position: from index 7, left aims at 2 and
// right at 12.
void ScrollerLevelController::TurnLeft() {
  if (scroller) JumpTo(scroller->GetCellIndexAtPosition(scroller->scrollPosition()) - kPage);
}

void ScrollerLevelController::TurnRight() {
  if (scroller) JumpTo(scroller->GetCellIndexAtPosition(scroller->scrollPosition()) + kPage);
}

void ScrollerLevelController::CheckBtnLeftRight(glm::vec2 pos) {
  // A list that fits its view has nowhere to go: no arrows.
  const bool scrolls = scroller && scroller->scrollSize() > 0.0f;
  if (btnLeft) btnLeft->gameObject().SetActive(scrolls && pos.x > 0.01f);
  if (btnRight) btnRight->gameObject().SetActive(scrolls && pos.x < 0.99f);
}

int ScrollerLevelController::GetNumberOfCells(engine::RecyclingListView& /*list*/) {
  return static_cast<int>(_data.size());
}

float ScrollerLevelController::GetCellViewSize(engine::RecyclingListView& /*list*/,
                                               int /*dataIndex*/) {
  return kCellSize;
}

engine::SceneObject* ScrollerLevelController::GetCellView(engine::RecyclingListView& list,
                                                          int dataIndex, int /*cellIndex*/) {
  engine::SceneObject* cell = list.GetCellView(cellTemplate);
  if (cell == nullptr) return nullptr;
  cell->SetName("Cell " + std::to_string(dataIndex));
  if (CellLevelView* view = cell->GetBehaviour<CellLevelView>()) {
    // Set on each request, so a cell handed out again shows its new level; index 0 is level 1. The
    // lookup is unchecked: dataIndex must be below GetNumberOfCells.
    view->SetData(_data[static_cast<size_t>(dataIndex)]);
  }
  return cell;
}

}  // namespace game
