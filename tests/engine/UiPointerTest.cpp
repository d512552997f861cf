#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestFixture.h"

namespace engine::testing {
namespace {

using Events = std::vector<std::string>;

class UiPointerTest : public UiFixture {};

TEST_F(UiPointerTest, TapClicksButtonAndTintsWhilePressed) {
  Button& button = CreateButton(*canvasObject, "Play", "PLAY", {400, 150});
  auto& recorder = button.gameObject().AddBehaviour<PointerRecorder>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Step();

  Down(At({0, 0}));
  Step();
  EXPECT_TRUE(button.isPressed());
  EXPECT_LT(button.targetGraphic->tint.r, 1.0f) << "pressed tint fades in";
  Up(At({0, 0}));
  Step();
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(recorder.events, (Events{"down", "up", "click"}));

  // Released off the button: no click. Not interactable: no click, disabled tint.
  Down(At({0, 0}));
  Step();
  Up(At({0, 400}));
  Step();
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1);
  Step(20);
  EXPECT_NEAR(button.targetGraphic->tint.a, button.disabledTint.a, 1e-3f);
  button.interactable = true;
  button.Click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, DragReportsDragFlagAndMovesSlider) {
  Slider& slider = CreateSlider(*canvasObject, "Music", {640, 96}, 0.0f);
  auto& recorder = slider.gameObject().AddBehaviour<PointerRecorder>();
  std::vector<float> reported;
  slider.onValueChanged.AddListener([&](float v) { reported.push_back(v); });
  Step();

  // The handle's centre travels between x = -272 and +272 (inset by half the 96 handle).
  const float travel = 320.0f - 48.0f;
  Drag(At({-travel * 0.5f, 0}), At({travel * 0.5f, 0}), 4);
  EXPECT_NEAR(slider.value(), 0.75f, 1e-3f);
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.front(), 0.25f, 1e-3f) << "the press jumps to the pointer";
  EXPECT_NEAR(reported.back(), 0.75f, 1e-3f);
  EXPECT_EQ(recorder.events.front(), "down");
  EXPECT_EQ(recorder.events.back(), "end");
  EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "begin"),
            recorder.events.end());
  EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "click:drag"),
            recorder.events.end())
      << "the click after a drag carries the drag flag";

  // The handle follows the value; setting the same value again reports nothing.
  EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.75f);
  const size_t count = reported.size();
  slider.SetValue(0.75f);
  EXPECT_EQ(reported.size(), count);
  slider.SetValue(2.0f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(UiPointerTest, SmallMovesStayUnderTheDragThreshold) {
  Button& button = CreateButton(*canvasObject, "Ok", "OK");
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Step();
  Drag(At({0, 0}), At({12, 0}), 3);  // below the 20 unit threshold: still a tap
  EXPECT_EQ(clicks, 1);
  Drag(At({0, 0}), At({60, 0}), 3);  // a drag is not a click
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, SiblingOrderDecidesWhichButtonGetsTheClick) {
  Button& under = CreateButton(*canvasObject, "Under", "A", {400, 150});
  Button& over = CreateButton(*canvasObject, "Over", "B", {400, 150});
  over.gameObject().GetBehaviour<RectLayout>()->SetAnchoredPosition({100, 0});
  Events clicks;
  under.onClick.AddListener([&] { clicks.push_back("under"); });
  over.onClick.AddListener([&] { clicks.push_back("over"); });
  Step();

  Tap(At({0, 0}));     // where both overlap: the later sibling is drawn on top
  Tap(At({-150, 0}));  // only the first one
  under.transform().SetAsLastSibling();
  Tap(At({0, 0}));
  under.gameObject().SetActive(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, (Events{"over", "under", "under", "over"}));

  // A label over a button does not block it; an empty spot hits nothing.
  EXPECT_EQ(ui().Raycast(At({100, 0})), &over.gameObject());
  EXPECT_EQ(ui().Raycast(At({0, 700})), nullptr);
}

TEST_F(UiPointerTest, DragTakenByAncestorCancelsTheClick) {
  RecyclingListView& list = CreateListView(*canvasObject, "List", {600, 200});
  Button& inside = CreateButton(*list.content(), "Cell", "1", {150, 150});
  auto& recorder = inside.gameObject().AddBehaviour<PointerRecorder>();
  int clicks = 0;
  inside.onClick.AddListener([&] { ++clicks; });
  inside.gameObject().GetBehaviour<RectLayout>()->SetAnchors({0, 0.5f}, {0, 0.5f});
  inside.gameObject().GetBehaviour<RectLayout>()->SetAnchoredPosition({300, 0});
  Step();
  Drag(At({0, 0}), At({-120, 0}), 4);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(recorder.events.front(), "down");
  EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "up"), 1);
  EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "click"), 0);
}

// Reads the axes in Update, as a game behaviour would.
class AxisReader : public Behaviour {
 public:
  std::vector<glm::vec2> seen;
  void Update() override {
    UISystem& ui = world().GetSystem<UISystem>();
    seen.push_back({ui.GetAxis("Horizontal"), ui.GetAxis("Vertical")});
  }
};

TEST_F(UiPointerTest, TouchPadReportsMovementOfTheLastDragStepInReferencePixels) {
  // A half-size window: 15 window pixels are 30 reference pixels.
  overlay().screenSize = {540.0f, 960.0f};
  TouchPad& pad = CreateTouchPad(*canvasObject);
  auto& reader = canvasObject->AddBehaviour<AxisReader>();
  Step();
  reader.seen.clear();

  const glm::vec2 start(270, 480);
  Down(start);
  Step();
  Move(start + glm::vec2(15, 0));
  Step();
  Move(start + glm::vec2(15, -10));  // up the screen is positive
  Step();
  Step();  // held still
  Up(start + glm::vec2(15, -10));
  Step();
  EXPECT_EQ(reader.seen, (std::vector<glm::vec2>{{0, 0}, {30, 0}, {0, 20}, {0, 0}, {0, 0}}));
  EXPECT_FALSE(pad.isPressed());
  EXPECT_EQ(ui().GetAxis("Jump"), 0.0f);
}

TEST_F(UiPointerTest, KeysMakeOneFrameSwipesAndSpaceATap) {
  TouchPad& pad = CreateTouchPad(*canvasObject);
  auto& recorder = pad.gameObject().AddBehaviour<PointerRecorder>();
  auto& reader = canvasObject->AddBehaviour<AxisReader>();
  Step();

  struct Case {
    Key key;
    glm::vec2 axes;
  };
  const Case cases[] = {{Key::Left, {-60, 0}}, {Key::A, {-60, 0}}, {Key::Right, {60, 0}},
                        {Key::D, {60, 0}},     {Key::Up, {0, 60}}, {Key::W, {0, 60}},
                        {Key::Down, {0, -60}}, {Key::S, {0, -60}}};
  for (const Case& c : cases) {
    reader.seen.clear();
    recorder.events.clear();
    input().PushKey(c.key, true);
    Step();
    input().PushKey(c.key, false);  // even a held key swipes once
    Step(2);
    EXPECT_EQ(reader.seen, (std::vector<glm::vec2>{c.axes, {0, 0}, {0, 0}}))
        << static_cast<int>(c.key);
    // A swipe is a whole gesture: the finger lifts the next frame, and it is no tap.
    EXPECT_EQ(recorder.events, (Events{"down", "up", "click:drag"}));
  }

  recorder.events.clear();
  reader.seen.clear();
  input().PushKey(Key::Space, true);
  Step();
  EXPECT_EQ(recorder.events, (Events{"down", "up", "click"}));
  EXPECT_EQ(reader.seen, (std::vector<glm::vec2>{{0, 0}}));
}

TEST_F(UiPointerTest, PanelOverTouchPadBlocksIt) {
  TouchPad& pad = CreateTouchPad(*canvasObject);
  CreatePanel(*canvasObject, "Pause", {800, 1000});
  Step();
  Down(At({0, 0}));
  Step();
  EXPECT_FALSE(pad.isPressed());
  Up(At({0, 0}));
  Down(At({0, 800}));  // outside the panel
  Step();
  EXPECT_TRUE(pad.isPressed());
}

}  // namespace
}  // namespace engine::testing
