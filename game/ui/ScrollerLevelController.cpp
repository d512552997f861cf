#include "game/ui/ScrollerLevelController.h"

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
  LoadLargeData();
}

void ScrollerLevelController::LoadLargeData() {
  const int current = engine::SettingsStore::Current().GetInt(KeySave::CurrentLevelUI, 0);
  const int n = current > 2 ? current + 3 : 6;
  _data.count = n - 1;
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

void ScrollerLevelController::JumpOnStart() {
  if (scroller) JumpTo(scroller->lastVisibleCellIndex());
}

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
    view->SetData(_data[static_cast<size_t>(dataIndex)]);
  }
  return cell;
}

}  // namespace game
