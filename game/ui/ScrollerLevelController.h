#pragma once

#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingListView.h"

namespace game {

// One entry of the level list: the displayed level number.
struct ScrollerLevelData {
  int LevelNum = 0;
};

// The entries 1..count, made as they are asked for: a list of any length costs nothing for the
// levels it holds.
struct ScrollerLevelRange {
  struct Iterator {
    int level;
    ScrollerLevelData operator*() const { return {level}; }
    Iterator& operator++() {
      ++level;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return level != other.level; }
  };
  int count = 0;

  size_t size() const { return static_cast<size_t>(count); }
  ScrollerLevelData operator[](size_t i) const { return {static_cast<int>(i) + 1}; }
  Iterator begin() const { return {1}; }
  Iterator end() const { return {count + 1}; }
};

// Feeds the before-play screen's level list: every level from 1 to two past the current one
// (at least 1 to 5), rebuilt from CurrentLevelUI each time the screen is shown, with arrow
// buttons that scroll by five and hide at the ends.
class ScrollerLevelController : public engine::Behaviour, public engine::ListViewDataSource {
 public:
  static constexpr float kCellSize = 95.0f;  // list units, along the scroll axis
  static constexpr int kPage = 5;
  // The first level of the group of five that `current` belongs to (1, 6, 11, ...).
  static int GroupStart(int current);
  static constexpr float kJumpDelay = 1.0f;  // real time

  ScrollerLevelRange _data;
  engine::Ref<engine::RecyclingListView> scroller;
  std::string cellTemplate;  // template path of a level box (carries CellLevelView)
  engine::Ref<engine::Button> btnLeft;
  engine::Ref<engine::Button> btnRight;
  engine::ScrollEase hScrollerTweenType = engine::ScrollEase::OutCubic;
  float hScrollerTweenTime = 0.4f;

  void OnEnable() override;
  void Start() override;

  void LoadLargeData();
  void JumpOnStart();
  void TurnLeft();
  void TurnRight();
  void CheckBtnLeftRight(glm::vec2 pos);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
  engine::SceneObject* GetCellView(engine::RecyclingListView& list, int dataIndex,
                                   int cellIndex) override;

 private:
  void JumpTo(int dataIndex);
};

}  // namespace game
