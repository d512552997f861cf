/*
 * Drives a horizontal recycling list with a data source that counts the cells it creates, then
 * checks which entries are live and where the list stands. SetDataSource comes first and
 * ReloadData after it, and again after a change of count, before the list is queried. Scrolling by
 * call, jump, drag or wheel changes the position, and the listener collects the reported fractions
 * in positions. With thirty cells of 95 units in a 475 unit view, five fit exactly and the scroll
 * range is 2375.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestFixture.h"

namespace engine::testing {
namespace {

// Thirty numbered boxes of 95 units, made on demand and counted.
class NumberSource : public Behaviour, public ListViewDataSource {
 public:
  int count = 30;
  int made = 0;
  int GetNumberOfCells(RecyclingListView&) override { return count; }
  float GetCellViewSize(RecyclingListView&, int) override { return 95.0f; }
  SceneObject* GetCellView(RecyclingListView& list, int dataIndex, int) override {
    // The list calls the lambda only when it has no "Box" to reuse, so made counts creations, not
    // requests.
    SceneObject* cell = list.GetCellView("Box", [this](SceneObject& parent) {
      ++made;
      SceneObject& box = parent.world().CreateObject("Box", &parent);
      box.AddBehaviour<RectLayout>().sizeDelta = {95, 95};
      box.AddBehaviour<Image>().sprite = Sprite::Rounded(16);
      return &box;
    });
    // Naming happens outside the lambda because a recycled cell still carries the name of its
    // previous entry.
    cell->SetName("Cell " + std::to_string(dataIndex));
    return cell;
  }
};

class UiListViewTest : public UiFixture {
 protected:
  UiListViewTest()
      : list(CreateListView(*canvasObject, "Levels", {475, 140})),
        source(canvasObject->AddBehaviour<NumberSource>()) {
    // The value is the normalised position, 0 at the start and 1 at the end, not units.
    list.onValueChanged.AddListener([this](glm::vec2 p) { positions.push_back(p.x); });
  }
  // Walks data indices, so the names come out in entry order however the cell objects were
  // recycled. Entries without a live cell give null and are left out.
  std::vector<std::string> ActiveNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.numberOfCells(); ++i) {
      if (SceneObject* cell = list.GetActiveCell(i)) names.push_back(cell->name());
    }
    return names;
  }

  RecyclingListView& list;
  NumberSource& source;
  std::vector<float> positions;
};

TEST_F(UiListViewTest, RecyclesCellsAsItScrolls) {
  list.ReloadData(0.3f);  // before a data source: nothing happens
  EXPECT_EQ(list.numberOfCells(), 0);

  list.SetDataSource(&source);
  list.ReloadData();
  // Cell 5 starts at 475, exactly on the view's right edge, and does not count as visible.
  EXPECT_EQ(ActiveNames(),
            (std::vector<std::string>{"Cell 0", "Cell 1", "Cell 2", "Cell 3", "Cell 4"}));
  EXPECT_FLOAT_EQ(list.scrollSize(), 30 * 95.0f - 475.0f);
  EXPECT_EQ(list.lastVisibleCellIndex(), 4);
  ASSERT_FALSE(positions.empty());
  EXPECT_FLOAT_EQ(positions.back(), 0.0f);

  // Walk the whole list: a handful of cells serve all thirty entries.
  for (float p = 0.0f; p <= list.scrollSize() + 10.0f; p += 10.0f) list.SetScrollPosition(p);
  // A view five cells wide touches six when it starts partway through one, so six objects are
  // enough.
  EXPECT_LE(source.made, 6);
  // Each cell made is either active or pooled; a lower sum would mean that recycling lost one.
  EXPECT_EQ(list.activeCellCount() + list.pooledCellCount(), source.made);
  EXPECT_EQ(list.lastVisibleCellIndex(), 29);
  // The last step asks for 2380 and is held at 2375, which is 25 * 95, so entries 25 to 29 fill
  // the view.
  EXPECT_EQ(list.startVisibleCellIndex(), 25);
  EXPECT_FLOAT_EQ(positions.back(), 1.0f);

  // A reused cell sits where its entry is.
  list.SetScrollPosition(1000.0f);
  SceneObject* cell = list.GetActiveCell(12);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->name(), "Cell 12");
  // The position is relative to the scrolled content, so it stays 1140 whatever the scroll
  // position.
  EXPECT_FLOAT_EQ(cell->GetBehaviour<RectLayout>()->anchoredPosition().x, 12 * 95.0f);
  EXPECT_EQ(list.GetActiveCell(2), nullptr);

  // Drawn cells are clipped to the list.
  Step();
  ASSERT_FALSE(drawn().empty());
  EXPECT_EQ(drawn().back().clip, list.GetBehaviour<RectLayout>()->state().WindowBounds());

  // Reloading with a start fraction; fewer entries than fit leave nothing to scroll.
  list.ReloadData(0.5f);
  EXPECT_FLOAT_EQ(list.scrollPosition(), 0.5f * list.scrollSize());
  EXPECT_FLOAT_EQ(positions.back(), 0.5f);
  source.count = 3;
  list.ReloadData(0.5f);
  EXPECT_EQ(list.activeCellCount(), 3);
  // Three cells take 285 of the 475 units. The range is held at zero instead of going negative,
  // and the reported fraction is 0 although 0.5 was asked for.
  EXPECT_FLOAT_EQ(list.scrollSize(), 0.0f);
  EXPECT_FLOAT_EQ(positions.back(), 0.0f);
}

TEST_F(UiListViewTest, CellIndexAtPositions) {
  list.SetDataSource(&source);
  list.ReloadData();
  struct Case {
    float position;
    int index;
  };
  for (const Case& c :
       {Case{-5, 0}, Case{0, 0}, Case{94.9f, 0}, Case{95, 1}, Case{960, 10}, Case{1e6f, 29}}) {
    // A boundary belongs to the cell that starts there: 94.9 gives 0 and 95 gives 1. Positions
    // outside the content clamp to the first or last entry, but an empty list has none and returns
    // -1.
    EXPECT_EQ(list.GetCellIndexAtPosition(c.position), c.index) << c.position;
  }
  source.count = 0;
  list.ReloadData();
  EXPECT_EQ(list.GetCellIndexAtPosition(10), -1);
}

TEST_F(UiListViewTest, JumpsToADataIndexWithATween) {
  list.SetDataSource(&source);
  list.ReloadData();
  Step();
  int done = 0;
  list.JumpToDataIndex(20, ScrollEase::OutQuad, 0.5f, [&] { ++done; });
  Step(15);  // half the time: past half the way (ease out)
  EXPECT_TRUE(list.isJumping());
  // Entry 20 starts at 20 * 95 = 1900. Quadratic ease out has covered 1 - 0.5 * 0.5 = 0.75 of the
  // way at half time, about 1425.
  EXPECT_GT(list.scrollPosition(), 0.5f * 1900.0f);
  EXPECT_LT(list.scrollPosition(), 1900.0f);
  // The tween lasts 30 frames, so 15 + 16 leaves one to spare for rounding.
  Step(16);
  EXPECT_FALSE(list.isJumping());
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(list.scrollPosition(), 1900.0f);
  EXPECT_EQ(list.startVisibleCellIndex(), 20);
  EXPECT_NEAR(positions.back(), 1900.0f / 2375.0f, 1e-5f);
  for (size_t i = 1; i < positions.size(); ++i) EXPECT_GE(positions[i], positions[i - 1]);

  // Targets past either end clamp.
  list.JumpToDataIndex(29);
  // With no duration given the jump is immediate, so no Step is needed. Entry 29 starts at 2755,
  // beyond the range of 2375.
  EXPECT_FLOAT_EQ(list.normalizedPosition().x, 1.0f);
  list.JumpToDataIndex(-4, ScrollEase::Linear, 0.2f);
  Step(13);
  EXPECT_FLOAT_EQ(list.scrollPosition(), 0.0f);
}

TEST_F(UiListViewTest, DragScrollsWithInertia) {
  list.SetDataSource(&source);
  list.ReloadData();
  Step();
  // 60 pixels a frame to the left; the first move begins the drag.
  Down(At({150, 0}));
  Step();
  for (int i = 1; i <= 5; ++i) {
    Move(At({150.0f - 60.0f * i, 0}));
    Step();
  }
  // Of the five moves only four scroll: 4 * 60 = 240.
  EXPECT_NEAR(list.scrollPosition(), 240.0f, 0.01f);
  EXPECT_TRUE(list.isDragging());
  Up(At({-150, 0}));
  Step();
  const float released = list.scrollPosition();
  Step(10);
  EXPECT_GT(list.scrollPosition(), released + 100.0f) << "the fling carries on";
  Step(300);
  // Exact equality needs the velocity to be set to zero in the end, not just to decay towards it.
  EXPECT_EQ(list.velocity(), 0.0f);
  const float rest = list.scrollPosition();
  Step(5);
  EXPECT_EQ(list.scrollPosition(), rest);

  // A press stops a fling at once.
  Drag(At({-150, 0}), At({150, 0}), 5);
  Down(At({0, 0}));
  Step();
  // Read one frame after the press, once the list has handled it.
  const float held = list.scrollPosition();
  Step(5);
  EXPECT_EQ(list.scrollPosition(), held);
}

TEST_F(UiListViewTest, TheMouseWheelScrollsOnlyTheListUnderIt) {
  list.SetDataSource(&source);
  list.ReloadData();
  Step();
  const glm::vec2 over = At({0.0f, 0.0f});
  input().PushWheel({over, 1.0f});
  Step();
  EXPECT_FLOAT_EQ(list.scrollPosition(), list.wheelStep) << "down goes on through the list";
  input().PushWheel({over, -3.0f});
  Step();
  // Three steps back from one step in would end at minus two.
  EXPECT_FLOAT_EQ(list.scrollPosition(), 0.0f) << "held at its start";
  // The list reaches only 70 units above the centre. The turn is positive because a negative one
  // at the start would be clamped and prove nothing.
  input().PushWheel({At({0.0f, 400.0f}), 2.0f});
  Step();
  EXPECT_FLOAT_EQ(list.scrollPosition(), 0.0f) << "a turn elsewhere leaves it";
}

}  // namespace
}  // namespace engine::testing
