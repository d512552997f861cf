/*
 * Checks that the menu screens stay usable on five window shapes: no two controls overlap, none
 * leaves the window, and texts fit their boxes. The test opens one screen with long numbers in the
 * store, waits for the entrances to finish, and gathers the active objects with Walk. It then goes
 * over that list twice, comparing the controls pair by pair and measuring the texts. Both passes
 * use window bounds cut to the clip, so what is scrolled out of a list does not count. Screen size
 * and stored values are set before the scene opens, so it starts with them.
 */
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

using engine::SceneObject;

// Window bounds (min x, min y, max x, max y) cut to the object's clip.
glm::vec4 Bounds(const SceneObject& object) {
  const engine::RectState state = engine::LayoutOf(object);
  glm::vec4 b = state.WindowBounds();
  const glm::vec4 clip = state.clip;
  // An all-zero clip means no clip. An object wholly outside its clip comes out with max below
  // min: x 0 to 100 against a clip of 200 to 300 gives 200 to 100, which Empty takes as nothing
  // visible.
  if (clip != glm::vec4(0.0f)) {
    b = {std::max(b.x, clip.x), std::max(b.y, clip.y), std::min(b.z, clip.z),
         std::min(b.w, clip.w)};
  }
  return b;
}
bool Empty(const glm::vec4& b) {
  return b.z - b.x < 1.0f || b.w - b.y < 1.0f;
}
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  constexpr float kTouch = 0.5f;  // edges that meet are not an overlap
  // True when the two share more than kTouch on both axes. If a ends at x 100, b starting at 99.5
  // merely touches it, while b starting at 99 overlaps.
  return a.x < b.z - kTouch && b.x < a.z - kTouch && a.y < b.w - kTouch && b.y < a.w - kTouch;
}
bool Inside(const glm::vec4& inner, const glm::vec4& outer) {
  constexpr float kSlack = 1.0f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.z <= outer.z + kSlack && inner.w <= outer.w + kSlack;
}
bool IsAncestor(const SceneObject& a, const SceneObject& b) {
  for (const engine::Transform* t = b.transform().parent(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &a) return true;
  }
  return false;
}

void Walk(const SceneObject& object, std::vector<const SceneObject*>& out) {
  // An inactive object hides its whole subtree, so the walk stops there.
  if (!object.activeInHierarchy()) return;
  out.push_back(&object);
  for (const engine::Transform* child : object.transform().children()) {
    Walk(child->gameObject(), out);
  }
}

bool Interactive(const SceneObject& object) {
  const auto* button = object.GetBehaviour<engine::Button>();
  const auto* slider = object.GetBehaviour<engine::Slider>();
  const auto* list = object.GetBehaviour<engine::RecyclingListView>();
  return (button != nullptr && button->enabled()) || (slider != nullptr && slider->enabled()) ||
         (list != nullptr && list->enabled());
}

struct Shape {
  const char* name;
  glm::vec2 window;
};
const Shape kShapes[] = {{"9x16", {1080.0f, 1920.0f}},
                         {"3x4 (wider)", {1440.0f, 1920.0f}},
                         {"9x20 (narrower)", {1080.0f, 2400.0f}},
                         {"16x9 landscape", {1920.0f, 1080.0f}},
                         {"4x3 landscape", {1440.0f, 1080.0f}}};
// The before-play screen, or a panel opened over it.
const char* const kScreens[] = {"BeforePlay", "PanelWin",     "PanelLose",
                                "PanelPause", "PanelSetting", "PanelRate"};

class PanelLayoutTest : public testing::PanelFixture,
                        public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PanelLayoutTest, NoWidgetCoversAnotherAndEveryTextFitsItsBox) {
  const Shape& shape = kShapes[std::get<0>(GetParam())];
  const std::string screen = kScreens[std::get<1>(GetParam())];
  world.GetSystem<engine::Overlay2D>().screenSize = shape.window;
  // Long numbers where numbers show: a rich player, late levels.
  store.SetInt(KeySave::Gold, 99999);
  store.SetInt(KeySave::CurrentLevelUI, 118);
  store.SetInt(KeySave::LevelUpgradeHp, 39);
  OpenScene();
  host().GoldHasGot = 1250;
  SceneObject* root = hud().UIBeforePlay.get();
  std::vector<const SceneObject*> objects;
  if (screen == "BeforePlay") {
    // The top bar is gathered separately for the before-play screen. With a panel open, just the
    // panel's own objects are compared, not what lies beneath it.
    Walk(hud().transform().FindDeep("TopBar")->gameObject(), objects);
  } else {
    root = world.Instantiate("UI/" + screen, &hud().gameObject());
    ASSERT_NE(root, nullptr);
  }
  StepSeconds(2.5f);  // entrances done, the win panel's second button shown
  Walk(*root, objects);

  const glm::vec4 window(0.0f, 0.0f, shape.window.x, shape.window.y);
  std::vector<const SceneObject*> widgets;
  for (const SceneObject* o : objects) {
    if (Interactive(*o) && !Empty(Bounds(*o))) widgets.push_back(o);
  }
  // With fewer than two controls there is no pair to compare, and the loop below would pass on
  // nothing.
  ASSERT_GE(widgets.size(), 2u);
  for (size_t i = 0; i < widgets.size(); ++i) {
    EXPECT_TRUE(Inside(Bounds(*widgets[i]), window)) << widgets[i]->name() << " leaves the screen";
    for (size_t j = i + 1; j < widgets.size(); ++j) {
      const SceneObject& a = *widgets[i];
      const SceneObject& b = *widgets[j];
      // A control nested in another, such as a button inside a list, necessarily lies over it.
      if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
      EXPECT_FALSE(Overlap(Bounds(a), Bounds(b))) << a.name() << " covers " << b.name();
    }
  }

  int texts = 0;
  for (const SceneObject* o : objects) {
    const auto* text = o->GetBehaviour<engine::Text>();
    if (text == nullptr || text->text.empty() || Empty(Bounds(*o))) continue;
    ++texts;
    const glm::vec2 box = engine::LayoutOf(*o).size();
    const glm::vec2 need = text->PreferredSize(box.x);
    // A label may shrink to fit, but not below three quarters of its size.
    const float room = text->shrinkToFit ? 0.75f : 1.0f;
    // For a box 100 wide, a shrinking label that needs 130 counts as 97.5 and passes, while one
    // that needs 140 counts as 105 and fails; without shrinkToFit the limit is 100.5.
    EXPECT_LE(need.x * room, box.x + 0.5f) << o->name() << " '" << text->text << "' too wide";
    EXPECT_LE(need.y * room, box.y + 0.5f) << o->name() << " '" << text->text << "' too tall";
    EXPECT_TRUE(Inside(Bounds(*o), window)) << o->name() << " leaves the screen";
  }
  EXPECT_GE(texts, 3);
}

// 5 shapes by 6 screens give 30 tests. The ranges repeat the lengths of kShapes and kScreens, so
// an entry added to either array is not run until its range grows too.
INSTANTIATE_TEST_SUITE_P(EveryScreen, PanelLayoutTest,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 6)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           // gtest accepts just letters, digits and underscores in these names, so
                           // the shape goes in by index: PanelWin_2 is the win panel at 9x20.
                           std::string name = std::string(kScreens[std::get<1>(info.param)]) + "_" +
                                              std::to_string(std::get<0>(info.param));
                           return name;
                         });

}  // namespace
}  // namespace game
