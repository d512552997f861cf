#include <array>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "game/shell/IntArrayStore.h"
#include "game/shell/KeySave.h"
#include "game/ui/CellLevelView.h"
#include "game/ui/LevelBar.h"
#include "game/ui/NotiRW.h"
#include "game/ui/ScrollerLevelController.h"

namespace game {
namespace {

class LevelSelectTest : public testing::PanelFixture {
 protected:
  ScrollerLevelController& list() { return *world.FindObjectOfType<ScrollerLevelController>(); }
  LevelBar& bar() { return *world.FindObjectOfType<LevelBar>(); }

  // The before-play screen shown again with `current` as the progress, as after a BackHome.
  void ShowWithCurrent(int current) {
    // The progress is stored before the screen goes off and on again, since the views take it up
    // when they are shown.
    store.SetInt(KeySave::CurrentLevelUI, current);
    hud().UIBeforePlay->SetActive(false);
    hud().UIBeforePlay->SetActive(true);
    Step();
  }
  // The box of a level, scrolled into view.
  CellLevelView& Cell(int level) {
    // The list reuses a few boxes for many levels, so a level has one only while it is in view.
    // Data indexes start at 0, hence level - 1. The jump moves the list, and the returned box may
    // stand for another level after the next scroll.
    list().scroller->JumpToDataIndex(level - 1);
    engine::SceneObject* cell = list().scroller->GetActiveCell(level - 1);
    EXPECT_NE(cell, nullptr) << level;
    return *cell->GetBehaviour<CellLevelView>();
  }
  std::vector<int> Levels() {
    std::vector<int> levels;
    for (const ScrollerLevelData& d : list()._data) levels.push_back(d.LevelNum);
    return levels;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
  bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }
};

TEST_F(LevelSelectTest, TheListHoldsTwoLevelsPastTheCurrentAndOnlyPassedOnesCanBeTapped) {
  OpenScene();
  // A copy, because the box it comes from may be reused. As the checks below show, index 0 is a
  // level ahead, 1 the current one and 2 a fifth box.
  const std::array<engine::Sprite, 3> boxes = Cell(1).spritesBox;
  const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
  const glm::vec4 white(1.0f);

  // A fresh install: levels 1 to 5, nothing to tap, level 1 current, level 5 the fifth box,
  // everything in view so no scroll and no arrows.
  EXPECT_EQ(Levels(), Range(1, 5));
  // The current level cannot be tapped either; a level opens for tapping once the progress is past
  // it.
  for (int level = 1; level <= 5; ++level) EXPECT_FALSE(Cell(level).thisButton->interactable);
  EXPECT_EQ(Cell(1).imgBox->sprite, boxes[1]);
  EXPECT_EQ(Cell(1).txtLevel->color, black);
  EXPECT_EQ(Cell(2).imgBox->sprite, boxes[0]);
  EXPECT_EQ(Cell(5).imgBox->sprite, boxes[2]);
  EXPECT_EQ(Cell(5).txtLevel->color, white);
  StepSeconds(1.2f);
  EXPECT_EQ(list().scroller->scrollPosition(), 0.0f) << "no delayed scroll";
  EXPECT_FALSE(Shown(list().btnLeft));
  EXPECT_FALSE(Shown(list().btnRight));

  // Level 4: levels 1 to 6, and the list scrolls on its own 1 s of real time later.
  ShowWithCurrent(4);
  EXPECT_EQ(Levels(), Range(1, 6));
  // Read before any call to Cell, which would scroll the list itself and spoil the comparison.
  const float before = list().scroller->scrollPosition();
  // 0.9 s and then 1.1 s in all bracket the delay of 1 s.
  StepSeconds(0.9f);
  EXPECT_FALSE(list().scroller->isJumping());
  EXPECT_EQ(list().scroller->scrollPosition(), before);
  StepSeconds(0.2f);
  // The jump may be under way or already done by now, and either one proves that it started.
  EXPECT_TRUE(list().scroller->isJumping() || list().scroller->scrollPosition() != before);

  // Level 10: its box is the fifth box with black text and cannot be tapped; 1 to 9 can.
  ShowWithCurrent(10);
  EXPECT_EQ(Levels(), Range(1, 12));
  EXPECT_EQ(Cell(10).imgBox->sprite, boxes[2]);
  EXPECT_EQ(Cell(10).txtLevel->color, black);
  EXPECT_FALSE(Cell(10).thisButton->interactable);
  for (int level = 1; level <= 9; ++level) {
    EXPECT_TRUE(Cell(level).thisButton->interactable) << level;
    EXPECT_EQ(Cell(level).txtLevel->color, white) << level;
  }
  EXPECT_FALSE(Cell(11).thisButton->interactable);
  EXPECT_EQ(Cell(11).imgBox->sprite, boxes[0]) << "a reused box is fully reset";
}

// Passed, current and locked boxes each look their own way, and a tap on one that cannot be
// chosen answers: the locked box shakes and a notice says what opens it.
TEST_F(LevelSelectTest, PassedCurrentAndLockedLookApartAndALockedTapAnswers) {
  OpenScene();
  ShowWithCurrent(3);
  struct Case {
    int level;
    bool tick, lock;
  };
  for (const Case& c : {Case{1, true, false}, Case{2, true, false}, Case{3, false, false},
                        Case{4, false, true}, Case{5, false, true}}) {
    CellLevelView& cell = Cell(c.level);
    EXPECT_EQ(cell.imgPassed->activeSelf(), c.tick) << c.level;
    EXPECT_EQ(cell.imgLocked->activeSelf(), c.lock) << c.level;
  }
  StepSeconds(1.5f);
  CellLevelView& locked = Cell(5);
  StepSeconds(0.5f);
  const glm::vec3 rest = locked.thisButton->transform().localPosition();
  posted.clear();
  Tap(locked.thisButton->gameObject());
  EXPECT_EQ(Count(EventID::RePlay), 0) << "a locked level is not played";
  NotiRW& notice = *NotiRW::instance;
  EXPECT_TRUE(notice.txtContent->gameObject().activeSelf());
  EXPECT_EQ(notice.txtContent->text, CellLevelView::RefusalText(5, 3));
  EXPECT_NE(notice.txtContent->text.find('3'), std::string::npos) << "it names the level to win";
  StepSeconds(0.1f);
  EXPECT_NE(locked.thisButton->transform().localPosition(), rest) << "the box shakes";
  StepSeconds(CellLevelView::kShakeSeconds);
  EXPECT_EQ(locked.thisButton->transform().localPosition(), rest) << "and ends where it stood";
}

// The bar covers the current group of five; the list settles on the same five levels.
TEST_F(LevelSelectTest, TheListSettlesOnTheLevelBarsGroup) {
  OpenScene();
  for (int current : {7, 9, 10, 12}) {
    ShowWithCurrent(current);
    StepSeconds(2.0f);
    const int first = ScrollerLevelController::GroupStart(current);
    EXPECT_EQ(bar().txtLvPoint[0]->text, std::to_string(first)) << current;
    const std::vector<int> levels = Levels();
    ASSERT_GE(static_cast<int>(levels.size()), first + 4) << "the group's fifth level is listed";
    EXPECT_EQ(list().scroller->GetCellIndexAtPosition(list().scroller->scrollPosition()),
              first - 1)
        << "the list's first box at level " << current;
  }
}

TEST_F(LevelSelectTest, ArrowsHideAtTheEndsAndStepFiveBoxes) {
  OpenScene();
  ShowWithCurrent(10);
  // Lets the delayed scroll run out first, or it would move the list away from the positions set
  // below.
  StepSeconds(2.0f);
  engine::RecyclingListView& view = *list().scroller;
  view.SetNormalizedPosition(0.0f);
  EXPECT_FALSE(Shown(list().btnLeft));
  EXPECT_TRUE(Shown(list().btnRight));
  view.SetNormalizedPosition(0.5f);
  EXPECT_TRUE(Shown(list().btnLeft));
  EXPECT_TRUE(Shown(list().btnRight));
  view.SetNormalizedPosition(1.0f);
  EXPECT_TRUE(Shown(list().btnLeft));
  EXPECT_FALSE(Shown(list().btnRight));

  Tap(list().btnLeft->gameObject());
  StepSeconds(1.0f);
  // With 12 levels and five boxes in view, the last possible first box is index 7, which is level
  // 8.
  EXPECT_EQ(view.startVisibleCellIndex(), 7 - 5) << "from level 8 back to level 3";
  Tap(list().btnRight->gameObject());
  StepSeconds(1.0f);
  EXPECT_EQ(view.startVisibleCellIndex(), 7) << "clamped at the end";
}

TEST_F(LevelSelectTest, TappingAPassedLevelPlaysItsTemplateInChosenMode) {
  struct Case {
    int tapped;
    int current;
    int expectTemplate;
  };
  // 20 authored levels; levels past them played the templates stored in ListLevel.
  std::vector<int> listLevel = Range(1, 20);
  for (int t : {4, 3, 1, 5, 2, 1, 3}) listLevel.push_back(t);  // levels 21..27
  // ListLevel is indexed by level - 1: level 25 reads entry 24, the fifth of those pushed above,
  // which is 2. Level 21 reads the first of them, 4.
  const Case cases[] = {{3, 5, 3}, {25, 27, 2}, {21, 27, 4}};
  OpenScene();
  host().maxLevelNumber = 20;
  IntArrayStore::SetIntArray(KeySave::ListLevel, listLevel);
  for (const Case& c : cases) {
    ShowWithCurrent(c.current);
    // The delayed scroll must be over before the tap, or the box could slide away from under it.
    StepSeconds(1.5f);
    posted.clear();
    CellLevelView& cell = Cell(c.tapped);
    Step();
    Tap(cell.thisButton->gameObject());
    EXPECT_TRUE(GameStatus::isChooseLevel) << c.tapped;
    EXPECT_EQ(store.GetInt(KeySave::LevelChoose, 0), c.expectTemplate) << c.tapped;
    // Two numbers are kept apart: the template to build and the level to show. Tapping 25 builds
    // Level2 under the title LEVEL 25.
    EXPECT_EQ(store.GetInt(KeySave::LevelChooseUI, 0), c.tapped) << c.tapped;
    EXPECT_EQ(Count(EventID::RePlay), 1) << c.tapped;
    StepSeconds(1.0f);
    EXPECT_EQ(host().g->name(), "Level" + std::to_string(c.expectTemplate)) << c.tapped;
    EXPECT_EQ(hud().txtLevel->text, "LEVEL " + std::to_string(c.tapped));
    // Back to the before-play screen for the next case. The last check of this test also needs
    // isChooseLevel to be false again after these rounds.
    Post(EventID::BackHome);
    StepSeconds(1.0f);
  }

  // A damaged ListLevel has no template for the level: logged, and nothing is played.
  IntArrayStore::SetIntArray(KeySave::ListLevel, {1, 2});
  ShowWithCurrent(27);
  StepSeconds(1.5f);
  posted.clear();
  // Announced before the click, so that the logged error counts as expected.
  errorLines.Expect("no template for level 25");
  Cell(25).OnClickLevel();
  EXPECT_EQ(Count(EventID::RePlay), 0);
  EXPECT_FALSE(GameStatus::isChooseLevel);
}

TEST_F(LevelSelectTest, TheLevelBarCoversTheCurrentGroupOfFive) {
  struct Case {
    int current;
    float fill;
    std::array<int, 4> numbers;
    std::array<int, 4> looks;  // 0 passed, 1 current, 2 ahead
  };
  const Case cases[] = {
      {1, 0.0f, {1, 2, 3, 4}, {1, 2, 2, 2}},
      {7, 0.25f, {6, 7, 8, 9}, {0, 1, 2, 2}},
      {9, 0.75f, {6, 7, 8, 9}, {0, 0, 0, 1}},
      {10, 1.0f, {6, 7, 8, 9}, {0, 0, 0, 0}},
  };
  OpenScene();
  for (const Case& c : cases) {
    ShowWithCurrent(c.current);
    EXPECT_FLOAT_EQ(bar().imgFillLevel->fillAmount, c.fill) << c.current;
    for (size_t p = 0; p < 4; ++p) {
      EXPECT_EQ(bar().txtLvPoint[p]->text, std::to_string(c.numbers[p])) << c.current << " " << p;
      EXPECT_EQ(bar().imgLvPoint[p]->sprite, bar().sprLevel[static_cast<size_t>(c.looks[p])])
          << c.current << " " << p;
    }
  }
  ShowWithCurrent(0);
  EXPECT_FLOAT_EQ(bar().imgFillLevel->fillAmount, 0.0f);
  EXPECT_EQ(bar().txtLvPoint[0]->text, "6") << "C = 0 leaves the points as they were";

  // A hand-edited progress at the top of an int: bounded, no arithmetic wraps round, and the
  // list's entries are made as they are shown, not held.
  errorLines.Expect("CurrentLevelUI holds 2147483647");
  ShowWithCurrent(INT_MAX);
  EXPECT_EQ(list()._data.size(), 100002u);
  EXPECT_EQ(list()._data[100001].LevelNum, 100002);
  EXPECT_FLOAT_EQ(bar().imgFillLevel->fillAmount, 1.0f);
  EXPECT_EQ(bar().txtLvPoint[0]->text, "99996");
  EXPECT_EQ(Cell(100001).txtLevel->text, "100001");
  EXPECT_TRUE(Cell(99999).thisButton->interactable);
}

}  // namespace
}  // namespace game
