#include <algorithm>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "common/GlRequired.h"
#include "common/SharedGlSurface.h"
#include "engine/app/GlSurface.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Widgets.h"

// The UI drawn by the real renderer: shapes, fills, outlines and clips land on the pixels the
// layout gives them.

namespace engine {
namespace {

// Big enough for every window size below; each test draws into its bottom-left corner.
GlSurface* Surface() {
  return testing_support::SharedGlSurface({1280, 960});
}

const glm::vec4 kBackground = Rgba8(200, 200, 200);

// Cells of 200 units in solid green, 20 apart.
class GreenCells : public Behaviour, public ListViewDataSource {
 public:
  int GetNumberOfCells(RecyclingListView&) override { return 10; }
  float GetCellViewSize(RecyclingListView&, int) override { return 200.0f; }
  SceneObject* GetCellView(RecyclingListView& list, int, int) override {
    return list.GetCellView("Cell", [](SceneObject& parent) {
      Image& cell = CreateImage(parent, "Cell", Sprite::Solid(), {200, 140}, Rgba8(30, 200, 60));
      return &cell.gameObject();
    });
  }
};

class UiRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Surface() == nullptr) {
      ASSERT_FALSE(testing_support::GlRequired()) << "no OpenGL ES 3 context, and REQUIRE_GL=1";
      GTEST_SKIP() << "no OpenGL ES 3 context here";
    }
    Time::Reset();
  }

  // A canvas on a window of `size` pixels, with a plain background.
  SceneObject& Canvas(glm::ivec2 size) {
    window = size;
    world.GetSystem<Overlay2D>().screenSize = glm::vec2(size);
    SceneObject& canvas = CreateCanvas(world);
    Image& back = CreateImage(canvas, "Background", Sprite::Solid(), {0, 0}, kBackground);
    back.gameObject().GetBehaviour<RectLayout>()->Stretch();
    return canvas;
  }

  PixelImage Draw() {
    auto& renderer = world.GetSystem<Renderer>();
    EXPECT_TRUE(renderer.ok());
    renderer.SetOutputSize(window);
    for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return renderer.ReadPixels();
  }

  static glm::ivec3 At(const PixelImage& image, glm::vec2 p) {
    return glm::ivec3(image.At(static_cast<int>(p.x), static_cast<int>(p.y)));
  }
  static bool IsBackground(glm::ivec3 c) {
    return std::abs(c.r - 200) < 12 && std::abs(c.g - 200) < 12 && std::abs(c.b - 200) < 12;
  }
  static glm::vec4 Bounds(const Behaviour& b) { return LayoutOf(b.gameObject()).WindowBounds(); }

  World world;
  glm::ivec2 window{1, 1};
};

TEST_F(UiRenderTest, ShapesFillsOutlinesAndClipsLandWhereTheLayoutPutsThem) {
  SceneObject& canvas = Canvas({540, 960});  // half the reference size

  Button& button = CreateButton(canvas, "Button", "", {400, 160}, Rgba8(220, 40, 40));
  button.gameObject().GetBehaviour<RectLayout>()->Place({0.3f, 0.85f}, {400, 160});

  Image& dial = CreateImage(canvas, "Dial", Sprite::Circle(), {300, 300}, Rgba8(40, 90, 230));
  dial.gameObject().GetBehaviour<RectLayout>()->Place({0.75f, 0.85f}, {300, 300});
  dial.fillMethod = Fill2D::Radial360;
  dial.fillAmount = 0.25f;

  const auto outlined = [&](const char* name, float x, float alpha) -> Text& {
    Text& text = CreateText(canvas, name, "I", 300.0f, {300, 400});
    text.gameObject().GetBehaviour<RectLayout>()->Place({x, 0.5f}, {300, 400});
    text.color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    text.effect = TextEffect::Outline;
    text.effectColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    text.effectDistance = {0.0f, -10.0f};
    return text;
  };
  Text& solid = outlined("Solid", 0.3f, 1.0f);
  Text& fading = outlined("Fading", 0.7f, 0.5f);

  RecyclingListView& list = CreateListView(canvas, "List", {600, 160});
  list.gameObject().GetBehaviour<RectLayout>()->Place({0.5f, 0.2f}, {600, 160});
  list.spacing = 20.0f;
  list.SetDataSource(&canvas.AddBehaviour<GreenCells>());
  list.ReloadData();
  list.SetScrollPosition(
      100.0f);  // the first cell is cut at the left edge, the fourth at the right

  const PixelImage image = Draw();
  ASSERT_EQ(image.width, 540);

  // Canvas scale: half a pixel per unit, anchors as fractions of the window.
  const glm::vec4 b = Bounds(button);
  EXPECT_NEAR((b.x + b.z) * 0.5f, 0.3f * 540.0f, 0.5f);
  EXPECT_NEAR(b.z - b.x, 200.0f, 0.5f);
  EXPECT_NEAR((b.y + b.w) * 0.5f, 0.15f * 960.0f, 0.5f);

  // The button fills its rectangle exactly; its soft shadow falls below it.
  const float midY = (b.y + b.w) * 0.5f;
  const glm::ivec3 face = At(image, {b.x + 4.0f, midY});
  EXPECT_GT(face.r, 180);
  EXPECT_LT(face.g, 80);
  EXPECT_TRUE(IsBackground(At(image, {b.x - 6.0f, midY})));
  EXPECT_LT(At(image, {(b.x + b.z) * 0.5f, b.w + 3.0f}).r, 190) << "shadow under the button";

  // A quarter of the dial, clockwise from the top: only the top-right quadrant.
  const glm::vec4 d = Bounds(dial);
  const glm::vec2 c((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f);
  const float r = (d.z - d.x) * 0.25f;
  const glm::ivec3 quarter = At(image, c + glm::vec2(r, -r));
  EXPECT_GT(quarter.b, quarter.r + 120);
  for (const glm::vec2 off : {glm::vec2(-r, -r), glm::vec2(r, r), glm::vec2(-r, r)}) {
    EXPECT_TRUE(IsBackground(At(image, c + off))) << off.x << "," << off.y;
  }

  // Outlined text: along the middle row from the letter's centre, white, then a dark band as
  // thick as the outline (10 units = 5 pixels), then the background.
  const glm::vec4 t = Bounds(solid);
  const float row = (t.y + t.w) * 0.5f;
  float x = (t.x + t.z) * 0.5f;
  EXPECT_GT(At(image, {x, row}).r, 240);
  while (x < t.z && At(image, {x, row}).r > 128) x += 1.0f;
  float dark = 0.0f;
  while (x < t.z && At(image, {x, row}).r <= 128) {
    dark += 1.0f;
    x += 1.0f;
  }
  EXPECT_GE(dark, 3.0f);
  EXPECT_LE(dark, 7.0f);
  EXPECT_TRUE(IsBackground(At(image, {x + 3.0f, row})));
  // Half-faded text shows half its white over the background, not its outline through it.
  const glm::vec4 f = Bounds(fading);
  EXPECT_GT(At(image, {(f.x + f.z) * 0.5f, (f.y + f.w) * 0.5f}).r, 215);

  // The list clips its cells to its rectangle at both ends.
  const glm::vec4 l = Bounds(list);
  const float listY = (l.y + l.w) * 0.5f;
  for (const auto& [inside, outside] :
       {std::pair{l.x + 3.0f, l.x - 6.0f}, std::pair{l.z - 3.0f, l.z + 6.0f}}) {
    const glm::ivec3 cell = At(image, {inside, listY});
    EXPECT_GT(cell.g, cell.r + 100) << "cell at " << inside;
    EXPECT_TRUE(IsBackground(At(image, {outside, listY}))) << "clipped at " << outside;
  }
}

// A see-through gradient over the whole window takes the plain path (no edge to smooth): it still
// runs from its top colour to its bottom one and blends over what is below.
TEST_F(UiRenderTest, AWholeWindowGradientBlendsFromTopToBottom) {
  SceneObject& canvas = Canvas({540, 960});
  Image& dim = CreateImage(
      canvas, "Dim",
      Sprite::Gradient(glm::vec4(1.0f, 0.0f, 0.0f, 0.5f), glm::vec4(0.0f, 0.0f, 1.0f, 0.5f)),
      {0, 0});
  dim.gameObject().GetBehaviour<RectLayout>()->Stretch();
  const PixelImage image = Draw();
  struct Row {
    int y;
    glm::ivec3 expected;
  };
  for (const Row row :
       {Row{0, {227, 100, 100}}, Row{480, {164, 100, 164}}, Row{959, {100, 100, 227}}}) {
    SCOPED_TRACE(row.y);
    for (const int x : {0, 270, 539}) {
      const glm::ivec3 c = At(image, {static_cast<float>(x), static_cast<float>(row.y)});
      const glm::ivec3 d = glm::abs(c - row.expected);
      EXPECT_LE(std::max({d.r, d.g, d.b}), 4) << c.r << " " << c.g << " " << c.b;
    }
  }
}

TEST_F(UiRenderTest, AWideWindowWidensTheCanvasAndKeepsTheReferenceAreaWhole) {
  SceneObject& canvas = Canvas({1280, 720});
  const glm::vec4 red = Rgba8(220, 40, 40);
  Image& left = CreateImage(canvas, "Left", Sprite::Solid(), {200, 200}, red);
  RectLayout& leftRect = *left.gameObject().GetBehaviour<RectLayout>();
  leftRect.Place({0.0f, 0.5f}, {200, 200});
  leftRect.pivot = {0.0f, 0.5f};
  Image& right = CreateImage(canvas, "Right", Sprite::Solid(), {200, 200}, red);
  RectLayout& rightRect = *right.gameObject().GetBehaviour<RectLayout>();
  rightRect.Place({1.0f, 0.5f}, {200, 200});
  rightRect.pivot = {1.0f, 0.5f};
  // As wide as the reference: 1080 units at 720 / 1920 pixels each.
  Image& middle = CreateImage(canvas, "Middle", Sprite::Solid(), {1080, 100}, red);
  middle.gameObject().GetBehaviour<RectLayout>()->Place({0.5f, 0.9f}, {1080, 100});

  const PixelImage image = Draw();
  const auto isRed = [&](glm::vec2 p) {
    const glm::ivec3 c = At(image, p);
    return c.r > 180 && c.g < 80;
  };
  EXPECT_TRUE(isRed({2.0f, 360.0f}));
  EXPECT_TRUE(isRed({1277.0f, 360.0f}));
  const float side = 200.0f * 720.0f / 1920.0f;
  EXPECT_FALSE(isRed({side + 3.0f, 360.0f}));
  EXPECT_FALSE(isRed({1280.0f - side - 3.0f, 360.0f}));
  const float half = 540.0f * 720.0f / 1920.0f;
  EXPECT_TRUE(isRed({640.0f - half + 3.0f, 72.0f}));
  EXPECT_TRUE(isRed({640.0f + half - 3.0f, 72.0f}));
  EXPECT_FALSE(isRed({640.0f - half - 4.0f, 72.0f}));
  EXPECT_FALSE(isRed({640.0f + half + 4.0f, 72.0f}));
}

// A list drawn by itself, with nothing 3D under it.
DrawItem2D Quad(Shape2D shape, glm::vec2 at, glm::vec2 size, glm::vec4 color) {
  DrawItem2D item;
  item.corners[0] = at;
  item.corners[1] = at + glm::vec2(size.x, 0.0f);
  item.corners[2] = at + size;
  item.corners[3] = at + glm::vec2(0.0f, size.y);
  item.color = color;
  item.color2 = color * 0.5f;
  item.shape = shape;
  return item;
}

std::vector<DrawItem2D> Layer() {
  std::vector<DrawItem2D> items;
  DrawItem2D back = Quad(Shape2D::Gradient, {0, 0}, {320, 240}, Rgba8(58, 72, 160));
  back.color2 = Rgba8(28, 30, 72);
  items.push_back(back);
  DrawItem2D panel = Quad(Shape2D::RoundedRect, {40, 40}, {120, 80}, Rgba8(240, 240, 240));
  panel.params = glm::vec4(12.0f, 0.0f, 0.0f, 6.0f);  // rounded, with a soft shadow
  items.push_back(panel);
  items.push_back(Quad(Shape2D::Circle, {100, 60}, {70, 70}, glm::vec4(0.5f, 0.1f, 0.1f, 0.5f)));
  DrawItem2D bar = Quad(Shape2D::RoundedRect, {40, 180}, {240, 30}, Rgba8(250, 160, 30));
  bar.params.x = 10.0f;
  bar.fill = Fill2D::Horizontal;
  bar.fillAmount = 0.3f;
  items.push_back(bar);
  items.push_back(Quad(Shape2D::Star, {220, 30}, {60, 60}, Rgba8(250, 230, 60)));
  return items;
}

// With nothing 3D to show, a frame draws again only what changed since the last one and leaves
// the window alone when nothing did; either way the picture is the one a first frame of the same
// list draws.
TEST_F(UiRenderTest, AFrameOfOnly2DRedrawsWhatChangedAndLooksAsIfDrawnWhole) {
  const glm::ivec2 size(320, 240);
  const auto frame = [&](World& w, const std::vector<DrawItem2D>& items) {
    Renderer& renderer = w.GetSystem<Renderer>();
    renderer.SetOutputSize(size);
    w.GetSystem<Overlay2D>().list.items = items;
    w.Frame(1.0f / 60.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return renderer.ReadPixels();
  };
  struct Change {
    const char* what;
    void (*apply)(std::vector<DrawItem2D>&);
  };
  const Change changes[] = {
      {"a see-through disc moves: both places are drawn again",
       [](std::vector<DrawItem2D>& l) {
         for (glm::vec2& c : l[2].corners) c += glm::vec2(90.0f, 70.0f);
       }},
      {"the panel under the disc changes colour",
       [](std::vector<DrawItem2D>& l) { l[1].color = Rgba8(40, 200, 60); }},
      {"the panel's shadow grows past its old edge",
       [](std::vector<DrawItem2D>& l) { l[1].params.w = 20.0f; }},
      {"the bar fills further", [](std::vector<DrawItem2D>& l) { l[3].fillAmount = 0.8f; }},
      {"the star is taken away", [](std::vector<DrawItem2D>& l) { l.pop_back(); }},
      {"a disc is put in under the bar",
       [](std::vector<DrawItem2D>& l) {
         l.insert(l.begin() + 3, Quad(Shape2D::Circle, {10, 150}, {80, 80}, Rgba8(20, 20, 20)));
       }},
      {"the bar is clipped short of its fill",
       [](std::vector<DrawItem2D>& l) { l[3].clip = glm::vec4(0.0f, 0.0f, 90.0f, 240.0f); }},
      {"the backdrop's lower colour changes",
       [](std::vector<DrawItem2D>& l) { l[0].color2 = Rgba8(90, 20, 20); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    std::vector<DrawItem2D> items = Layer();
    World kept;
    const PixelImage first = frame(kept, items);
    const PixelImage again = frame(kept, items);
    EXPECT_FALSE(kept.GetSystem<Renderer>().presented()) << "nothing changed";
    EXPECT_TRUE(again.pixels == first.pixels);
    change.apply(items);
    const PixelImage changed = frame(kept, items);
    EXPECT_TRUE(kept.GetSystem<Renderer>().presented());
    EXPECT_FALSE(changed.pixels == first.pixels) << "the change shows";

    World fresh;
    const PixelImage whole = frame(fresh, items);
    size_t differ = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i) differ += whole.pixels[i] != changed.pixels[i];
    EXPECT_EQ(differ, 0u) << "channels unlike a whole drawing of the changed list";
  }
}

// The warm-up draws into the window on the first frames with nothing 3D. Where those draws are
// shown as they are (a page), each such frame still presents the whole picture; elsewhere an
// unchanged one is not presented at all, unless the window was shown again.
TEST_F(UiRenderTest, AnUnchangedFrameIsPresentedOnlyWhereWhatItDrewIsShown) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "draws shown" : "draws shown only once presented");
    World w;
    Renderer& renderer = w.GetSystem<Renderer>();
    renderer.SetOutputSize({320, 240});
    renderer.SetDrawsAreShown(shown);
    const std::vector<DrawItem2D> items = Layer();
    PixelImage first;
    for (int frame = 0; frame < 8; ++frame) {
      // What a window holds before a frame is not to be relied on (a swap may leave anything).
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      w.GetSystem<Overlay2D>().list.items = items;
      w.Frame(1.0f / 60.0f);
      const PixelImage image = renderer.ReadPixels();
      if (frame == 0) first = image;
      // Frames 3 on draw the warm-up's passes into the window.
      EXPECT_EQ(renderer.presented(), frame == 0 || (shown && frame >= 2)) << "frame " << frame;
      EXPECT_TRUE(image.pixels == first.pixels) << "frame " << frame;
    }
    // Uncovered, the window is presented again though nothing changed.
    renderer.ShowAgain();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    w.GetSystem<Overlay2D>().list.items = items;
    w.Frame(1.0f / 60.0f);
    EXPECT_TRUE(renderer.presented());
    EXPECT_TRUE(renderer.ReadPixels().pixels == first.pixels);
  }
}

}  // namespace
}  // namespace engine
