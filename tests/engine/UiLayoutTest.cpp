/*
 * Checks where canvas layout puts rectangles, and which draw items a frame makes of the object
 * tree. Tests build widgets under the fixture's canvas, then either read RectLayout::state(),
 * which follows changes without a frame, or run World::Frame and look at the draw list. Canvas
 * positions have y going up while window positions have y going down, so many expected numbers
 * flip sign. Corners run clockwise from the top-left in an unrotated rectangle.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/render/gl/ShapeBatch.h"

namespace engine::testing {
namespace {

class UiLayoutTest : public UiFixture {};

// Uses EXPECT on both axes, so one failure reports x and y together; 0.01 allows for float
// rounding.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(UiLayoutTest, CanvasScalesTheReferenceResolutionToTheWindow) {
  struct Case {
    glm::vec2 window;
    float scale;
    glm::vec2 canvasSize;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and the canvas is the window
  // divided by it. For 1280 x 720 that is min(1.185, 0.375) = 0.375, which gives about 3413 x 1920
  // units.
  const Case cases[] = {
      {{1080, 1920}, 1.0f, {1080, 1920}},
      {{720, 1280}, 2.0f / 3.0f, {1080, 1920}},
      {{1080, 2400}, 1.0f, {1080, 2400}},            // a taller phone gains height
      {{1280, 720}, 0.375f, {1280 / 0.375f, 1920}},  // landscape desktop gains width
  };
  Image& corner = CreateImage(*canvasObject, "Corner", Sprite::Solid(), {200, 100});
  RectLayout& rect = *corner.gameObject().GetBehaviour<RectLayout>();
  // Equal anchors pin the rectangle to one point, so its size does not stretch with the canvas.
  rect.SetAnchors({1, 1}, {1, 1});
  rect.pivot = {1, 1};
  for (const Case& c : cases) {
    // No frame runs in this loop: scale, size and corners have to follow the new window size when
    // they are read.
    overlay().screenSize = c.window;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    ExpectNear(canvas->size(), c.canvasSize, "canvas size");
    ExpectNear(canvas->WindowToCanvas(canvas->CanvasToWindow({10, 20})), {10, 20}, "round trip");
    ExpectNear(canvas->WindowToCanvas({0, c.window.y}), {0, 0}, "bottom-left is the origin");

    // Pinned to the top-right corner, 200 x 100 units whatever the window.
    const RectState s = rect.state();
    ExpectNear(s.WindowCorners()[1], {c.window.x, 0}, "top-right corner");
    ExpectNear(s.pixelSize(), glm::vec2(200, 100) * c.scale, "pixel size");
  }
}

// A landscape window is sized by its shorter side, as a portrait one is, down to the canvas the
// layout needs; portrait windows, wide or narrow, keep the Expand rule.
TEST(CanvasScaleTest, ShorterSideSizesLandscapeByItsHeightWithinTheMinimum) {
  const glm::vec2 reference{1080.0f, 1920.0f};
  struct Case {
    glm::vec2 window;
    glm::vec2 minimum;
    float scale;
  };
  // Landscape starts from height / 1080 and shrinks until the minimum canvas fits: 1280 x 720
  // gives 0.667 with no minimum, but 720 / 1620 = 0.444 with one. Portrait 1440 x 1920 keeps the
  // smaller ratio, min(1.333, 1) = 1.
  for (const Case& c :
       {Case{{540, 960}, {0, 0}, 0.5f}, Case{{1440, 1920}, {1080, 1620}, 1.0f},
        Case{{1080, 2400}, {1080, 1620}, 1.0f}, Case{{1280, 720}, {0, 0}, 720.0f / 1080.0f},
        Case{{1280, 720}, {1080, 1620}, 720.0f / 1620.0f},
        Case{{3000, 200}, {1080, 1620}, 200.0f / 1620.0f}}) {
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(c.window, reference, CanvasMatch::ShorterSide, c.minimum),
                    c.scale)
        << c.window.x << "x" << c.window.y;
  }
  // 0.444 against 0.375 for the same window.
  EXPECT_GT(Canvas::ScaleFor({1280, 720}, reference, CanvasMatch::ShorterSide, {1080, 1620}),
            Canvas::ScaleFor({1280, 720}, reference, CanvasMatch::Expand))
      << "landscape text larger than the Expand rule's";
}

TEST_F(UiLayoutTest, AnchorsPivotPositionScaleAndRotationPlaceTheQuad) {
  SceneObject& panel = CreateUiObject(*canvasObject, "Panel", {600, 400});
  // The window centre is (540, 960) at scale 1; adding 100 and going down 200 puts the panel's
  // centre at (640, 1160).
  panel.GetBehaviour<RectLayout>()->SetAnchoredPosition({100, -200});
  Image& bar = CreateImage(panel, "Bar", Sprite::Solid(), {0, 50});
  RectLayout& r = *bar.gameObject().GetBehaviour<RectLayout>();
  r.SetAnchors({0, 1}, {1, 1});  // stretched along the panel's top edge
  r.pivot = {0.5f, 1};
  // Along a stretched axis sizeDelta is added to the anchors' span: 600 - 40 = 560 wide. The
  // vertical anchors coincide, so 50 is the height itself.
  r.sizeDelta = {-40, 50};
  // Window: panel centre (640, 1160), top edge at y 960; the bar spans x 360..920, y 960..1010.
  ExpectNear(r.state().WindowCorners()[0], {360, 960}, "top-left");
  ExpectNear(r.state().WindowCorners()[2], {920, 1010}, "bottom-right");

  // Scale and rotation apply about the pivot and pass to the children.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The corner lies (-280, -200) from the panel's centre; half of that is (-140, -100), giving
  // (500, 1060).
  ExpectNear(r.state().WindowCorners()[0], {500, 1060}, "scaled top-left");
  panel.transform().SetLocalScale({1, 1, 1});
  panel.transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise
  const RectState s = r.state();
  // A quarter turn takes the window offset (-280, -200) to (-200, 280), so (640, 1160) becomes
  // (440, 1440).
  ExpectNear(s.WindowCorners()[0], {440, 1440}, "rotated top-left");
  // The turned bar covers x 440..490 and y 880..1440. The second point was on its top edge before
  // the turn.
  EXPECT_TRUE(s.Contains({460, 1160}));
  EXPECT_FALSE(s.Contains({640, 960}));
  // Measured along the rectangle's own sides, not as the upright box around it, which would be 50
  // x 560.
  ExpectNear(s.pixelSize(), {560, 50}, "unrotated pixel size");
}

TEST_F(UiLayoutTest, DrawListFollowsSiblingOrderAndSkipsHiddenObjects) {
  Image& back = CreatePanel(*canvasObject, "Back", {800, 800});
  Image& coin = CreateImage(back.gameObject(), "Coin", Sprite::Coin(), {120, 120});
  Image& bar = CreateImage(*canvasObject, "Bar", Sprite::Rounded(20), {400, 40});
  bar.fillMethod = Fill2D::Horizontal;
  bar.fillAmount = 0.3f;
  Image& hidden = CreateImage(*canvasObject, "Hidden", Sprite::Star(), {50, 50});
  hidden.gameObject().SetActive(false);
  // Active and enabled, but with zero alpha it adds no item. With the inactive star, that leaves
  // three of five images.
  CreateImage(*canvasObject, "Invisible", Sprite::Solid(), {50, 50}, glm::vec4(0.0f));

  world.Frame(0.0f);
  // The reference stays good across frames: the checks after the second Frame read it again
  // without fetching it anew.
  const std::vector<DrawItem2D>& items = drawn();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].shape, Shape2D::RoundedRect);
  EXPECT_EQ(items[1].shape, Shape2D::Coin) << "children draw after their parent";
  EXPECT_EQ(items[2].shape, Shape2D::RoundedRect);
  EXPECT_EQ(items[2].fill, Fill2D::Horizontal);
  EXPECT_FLOAT_EQ(items[2].fillAmount, 0.3f);
  // The quad is the rectangle; the renderer draws the soft shadow around it.
  EXPECT_NEAR(items[0].sizePx.x, 800, 0.01f);
  EXPECT_NEAR(items[0].params.w, back.sprite.params.w, 0.01f);
  EXPECT_GT(ShapeBatch::Padding(items[0]), items[0].params.w);
  EXPECT_NEAR(items[2].params.x, 20.0f, 0.01f);

  coin.transform().SetAsFirstSibling();  // still a child of the panel: order unchanged
  // The bar now comes first, then the panel, with the coin still right after its parent.
  back.transform().SetAsLastSibling();
  world.Frame(0.0f);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].fill, Fill2D::Horizontal);
  EXPECT_EQ(items[2].shape, Shape2D::Coin);
}

// The UI keeps what it found under a canvas between frames: every change to the tree must show
// in the next frame's draw list, and moves show without any change to the tree.
TEST_F(UiLayoutTest, TheDrawListFollowsEveryChangeToTheTreeFromFrameToFrame) {
  // The starting tree is A, then B with C inside it; items come out parent first, then children,
  // in sibling order.
  Image& a = CreateImage(*canvasObject, "A", Sprite::Star(), {50, 50});
  Image& b = CreateImage(*canvasObject, "B", Sprite::Circle(), {50, 50});
  Image& c = CreateImage(b.gameObject(), "C", Sprite::Coin(), {50, 50});
  // Each call runs a frame, so drawn() afterwards shows the list of that latest frame.
  const auto shapes = [&] {
    world.Frame(0.0f);
    std::vector<Shape2D> out;
    for (const DrawItem2D& item : drawn()) out.push_back(item.shape);
    return out;
  };
  using S = std::vector<Shape2D>;
  const S all{Shape2D::Star, Shape2D::Circle, Shape2D::Coin};
  EXPECT_EQ(shapes(), all);

  b.gameObject().SetActive(false);
  EXPECT_EQ(shapes(), S{Shape2D::Star}) << "an object hidden";
  b.gameObject().SetActive(true);
  EXPECT_EQ(shapes(), all) << "and shown again";
  a.SetEnabled(false);
  EXPECT_EQ(shapes(), (S{Shape2D::Circle, Shape2D::Coin})) << "a graphic disabled";
  a.SetEnabled(true);
  EXPECT_EQ(shapes(), all) << "and enabled again";

  // A second graphic on the same object draws right after the first and before the next sibling.
  Image& extra = a.gameObject().AddBehaviour<Image>();
  extra.sprite = Sprite::Arrow();
  EXPECT_EQ(shapes(), (S{Shape2D::Star, Shape2D::Arrow, Shape2D::Circle, Shape2D::Coin}))
      << "a graphic added";
  // Destroys the one behaviour; its object and the star stay.
  world.Destroy(&extra);
  EXPECT_EQ(shapes(), all) << "and destroyed";

  // Items 1 and 2 are B and C here, since the order was just checked to be the starting one.
  const float x = drawn()[1].corners[0].x;
  b.transform().SetLocalPosition({100, 0, 0});
  EXPECT_EQ(shapes(), all);
  EXPECT_NEAR(drawn()[1].corners[0].x, x + 100.0f, 0.01f) << "a move, with no change to the tree";
  EXPECT_NEAR(drawn()[2].corners[0].x, x + 100.0f, 0.01f) << "the child moves along";

  c.transform().SetParent(&a.transform(), false);
  EXPECT_EQ(shapes(), (S{Shape2D::Star, Shape2D::Coin, Shape2D::Circle})) << "a new parent";
  b.transform().SetAsFirstSibling();
  EXPECT_EQ(shapes(), (S{Shape2D::Circle, Shape2D::Star, Shape2D::Coin})) << "a new order";
  CreateImage(b.gameObject(), "D", Sprite::Ring(8), {50, 50});
  EXPECT_EQ(shapes(), (S{Shape2D::Circle, Shape2D::Ring, Shape2D::Star, Shape2D::Coin}))
      << "an object created under the canvas";
  // The coin goes too, because C was moved under A above.
  world.Destroy(&a.gameObject());
  EXPECT_EQ(shapes(), (S{Shape2D::Circle, Shape2D::Ring})) << "an object destroyed, child too";
  canvas->SetEnabled(false);
  EXPECT_EQ(shapes(), S{}) << "the canvas off";
  canvas->SetEnabled(true);
  EXPECT_EQ(shapes(), (S{Shape2D::Circle, Shape2D::Ring})) << "and on again";
}

TEST_F(UiLayoutTest, TextLaysOutGlyphsInsideItsRectangle) {
  Text& text = CreateText(*canvasObject, "Level", "LEVEL 12", 80, {600, 200});
  text.effect = TextEffect::None;
  world.Frame(0.0f);
  const auto& items = drawn();
  ASSERT_EQ(items.size(), 7u);  // one glyph a letter, none for the space
  // Starts inside out, so that the first corner replaces both bounds.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const DrawItem2D& item : items) {
    EXPECT_EQ(item.shape, Shape2D::Glyph);
    for (const glm::vec2& c : item.corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
  }
  // Centred in the 600 x 200 box at the window centre.
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 540.0f, 4.0f);
  // The box is 540 ± 300 wide and 960 ± 100 high, that is x 240..840 and y 860..1060.
  EXPECT_GT(lo.x, 240.0f);
  EXPECT_LT(hi.x, 840.0f);
  EXPECT_GT(lo.y, 860.0f);
  EXPECT_LT(hi.y, 1060.0f);

  // A shadow doubles the glyphs; wrapping makes lines; shrinking keeps it in the box.
  text.effect = TextEffect::Shadow;
  world.Frame(0.0f);
  // Seven letters and a shadow copy of each.
  EXPECT_EQ(drawn().size(), 14u);
  text.text = "COOL!";
  // PreferredSize measures the text as set now, with no frame in between.
  const float oneLine = text.PreferredSize().y;
  text.text = "COOL!\nKEEP IT UP!";
  EXPECT_NEAR(text.PreferredSize().y, 2.0f * oneLine, 0.5f);
  text.text = "KEEP IT UP KEEP IT UP";
  text.wrap = true;
  // At a width of 600 the repeated phrase has to break once, giving the same height as the
  // explicit line break.
  EXPECT_NEAR(text.PreferredSize(600).y, 2.0f * oneLine, 0.5f);
  text.wrap = false;
  text.text = "Upgrade ATK success!!!";
  text.shrinkToFit = true;
  // Without the shadow copies, the right edge measured below is that of the letters themselves.
  text.effect = TextEffect::None;
  text.fontSize = 200;
  world.Frame(0.0f);
  float right = 0.0f;
  // Corner 1 is the top-right one, so this finds the rightmost edge; the box ends at 840.
  for (const DrawItem2D& item : drawn()) right = std::max(right, item.corners[1].x);
  EXPECT_LE(right, 850.0f) << "within the box but for the glyphs' edge padding";
}

TEST_F(UiLayoutTest, ClippingParentScissorsDrawingAndRaycasts) {
  SceneObject& view = CreateUiObject(*canvasObject, "View", {400, 400});
  // The view has no graphic of its own, so the child is the single item drawn.
  view.GetBehaviour<RectLayout>()->clipChildren = true;
  // Spans x 40..1040 in the window, well past the view on both sides.
  Image& inside = CreateImage(view, "Wide", Sprite::Solid(), {1000, 100});
  world.Frame(0.0f);
  ASSERT_EQ(drawn().size(), 1u);
  // The clip is left, top, right, bottom in window pixels: 540 ± 200 and 960 ± 200.
  EXPECT_EQ(drawn()[0].clip, glm::vec4(340, 760, 740, 1160));
  EXPECT_EQ(ui().Raycast(At({100, 0})), &inside.gameObject());
  // 450 right of the centre is x 990: inside the image, which ends at 1040, but beyond the clip's
  // edge at 740.
  EXPECT_EQ(ui().Raycast(At({450, 0})), nullptr) << "the part outside the clip is not hit";
}

}  // namespace
}  // namespace engine::testing
