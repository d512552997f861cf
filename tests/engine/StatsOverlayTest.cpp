/*
 * Drives the statistics overlay through hidden, shown and hidden again, and inspects the quads
 * captured from each frame. The frame before the first toggle gives the number of quads the UI
 * draws alone. With the overlay on, whatever follows that index belongs to it, which lets one test
 * check its order, position and content. The final frame must return to the first count.
 */
#include "engine/ui/StatsOverlay.h"

#include <string>

#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/platform/FakeDevice.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// A 540 x 960 window with a notch: the overlay shows only when toggled, says the figures it was
// given, and keeps inside the safe area, over the UI's own quads.
TEST(StatsOverlayTest, TogglingShowsTheFiguresInsideTheSafeAreaOverTheUi) {
  FakeDevice device;
  // The insets are left, top, right and bottom, so the allowed area runs from 12 to 528 across and
  // from 60 to 930 down.
  device.SetSafeInsets({12.0f, 60.0f, 12.0f, 30.0f});
  Device::Install(&device);
  World world;
  world.GetSystem<Overlay2D>().screenSize = {540.0f, 960.0f};
  // Gives the UI something to draw, so that being drawn over it can be tested at all.
  CreatePanel(CreateCanvas(world), "Panel", {1080.0f, 1920.0f});
  StatsOverlay& overlay = world.GetSystem<StatsOverlay>();
  world.GetSystem<testing::DrawCapture>();
  world.Frame(1.0f / 60.0f);
  const size_t uiOnly = world.GetSystem<testing::DrawCapture>().items.size();
  ASSERT_GT(uiOnly, 0u);

  StatsOverlay::Figures figures;
  figures.medianMs = 4.25;
  figures.p99Ms = 9.5;
  figures.maxMs = 31.0;
  figures.objects = 812;
  figures.colliders = 140;
  figures.drawCalls = 95;
  figures.memoryMiB = 120.3;
  figures.peakMiB = 130.1;
  overlay.SetFigures(figures);
  std::string text;
  // The lines are available while the overlay is still hidden. They are joined so that the test
  // does not depend on which line holds which figure.
  for (const std::string& line : overlay.lines()) text += line + "\n";
  // Times are expected with two decimals, so 9.5 reads 9.50, and memory with one.
  for (const char* figure : {"median 4.25", "p99 9.50", "max 31.00", "objects 812", "colliders 140",
                             "draw calls 95", "memory 120.3 MiB", "peak 130.1 MiB"}) {
    EXPECT_NE(text.find(figure), std::string::npos) << figure << " in\n" << text;
  }

  overlay.Toggle();
  world.Frame(1.0f / 60.0f);
  const auto& items = world.GetSystem<testing::DrawCapture>().items;
  ASSERT_GT(items.size(), uiOnly + 20) << "a box and the glyphs of three lines";
  size_t glyphs = 0;
  // Starts behind the UI's quads, since those may lie outside the safe area.
  for (size_t i = uiOnly; i < items.size(); ++i) {
    glyphs += items[i].shape == Shape2D::Glyph ? 1 : 0;
    for (const glm::vec2& c : items[i].corners) {
      EXPECT_GE(c.x, 12.0f);
      EXPECT_LE(c.x, 540.0f - 12.0f);
      EXPECT_GE(c.y, 60.0f);
      EXPECT_LE(c.y, 960.0f - 30.0f);
    }
  }
  EXPECT_GT(glyphs, 60u);
  EXPECT_NE(items[uiOnly].shape, Shape2D::Glyph) << "the backing box, then the text";
  EXPECT_EQ(items.back().shape, Shape2D::Glyph) << "the UI drew over the overlay";

  overlay.Toggle();
  world.Frame(1.0f / 60.0f);
  // The capture holds one frame's quads rather than a running total, so equal counts mean the
  // overlay added nothing.
  EXPECT_EQ(world.GetSystem<testing::DrawCapture>().items.size(), uiOnly);
  // The device is a local variable and must not stay installed after the test.
  Device::Install(nullptr);
}

}  // namespace
}  // namespace engine
