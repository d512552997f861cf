/*
 * Renders level 1 with its HUD through OpenGL and judges the picture by its pixels and the
 * renderer's counters. A SceneRender sets the quality level and output size, opens the level and
 * steps it, all in its constructor; the tests then read its pixels and stats.
 * SceneRenderTest::SetUp() has to run first, because the constructor uses the shared surface
 * without a null check. Scenes must not overlap, so a test that needs two builds them one after
 * the other.
 */
#include <filesystem>
#include <set>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "HudSceneFixture.h"
#include "common/GlRequired.h"
#include "common/SharedGlSurface.h"
#include "common/TempFolder.h"
#include "engine/app/GlSurface.h"
#include "engine/render/PixelImage.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/Renderer.h"

namespace game {
namespace {

constexpr glm::ivec2 kSize{540, 960};
constexpr int kFrames = 90;  // the camera's flight is over and the HUD is up

engine::GlSurface* Surface() {
  return testing_support::SharedGlSurface(kSize);
}

// Level 1 of the shipped game with its HUD, rendered at a fixed frame.
class SceneRender : public testing::HudSceneFixture {
 public:
  explicit SceneRender(int quality) {
    standInLevels = false;
    world.GetSystem<engine::QualitySettings>().SetQualityLevel(quality);
    world.GetSystem<engine::Overlay2D>().screenSize = glm::vec2(kSize);
    world.GetSystem<engine::Renderer>().SetOutputSize(Surface()->drawableSize());
    GamePlayScene::Config config;
    config.loadLevel = 1;
    Open(config);
    Step(kFrames - 42);
  }
  // Gives the fixture an empty test body, so that a test can create it as an ordinary local
  // object.
  void TestBody() override {}
  using HudSceneFixture::hud;

  engine::RenderStats stats() { return world.GetSystem<engine::Renderer>().stats(); }
  engine::PixelImage Pixels() { return world.GetSystem<engine::Renderer>().ReadPixels(); }
  glm::ivec3 PixelOf(const engine::PixelImage& image, const engine::SceneObject& object,
                     glm::vec2 fraction) {
    // The fraction runs from the rectangle's min corner to its max corner: {0.1, 0.5} is a tenth
    // of the way along x and halfway along y. ToWindow() then turns the layout point into the
    // image position to sample.
    const engine::RectState state = engine::LayoutOf(object);
    const glm::vec2 p = state.ToWindow(state.min + (state.max - state.min) * fraction);
    return glm::ivec3(image.At(static_cast<int>(p.x), static_cast<int>(p.y)));
  }
};

class SceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A machine without a context skips, unless GL is required, in which case the test fails.
    // Either way googletest does not run the test body, so the null surface is never used there.
    if (Surface() == nullptr) {
      ASSERT_FALSE(testing_support::GlRequired()) << "no OpenGL ES 3 context, and REQUIRE_GL=1";
      GTEST_SKIP() << "no OpenGL ES 3 context here";
    }
  }
};

glm::ivec3 At(const engine::PixelImage& image, glm::vec2 p) {
  return glm::ivec3(image.At(static_cast<int>(p.x), static_cast<int>(p.y)));
}

TEST_F(SceneRenderTest, LevelOneShowsTheRoadTheSkyAndTheHud) {
  SceneRender scene(0);
  const engine::PixelImage image = scene.Pixels();
  const engine::RenderStats stats = scene.stats();
  ASSERT_EQ(image.width, kSize.x);
  ASSERT_EQ(image.height, kSize.y);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Not blank: a real picture has many colours.
  std::set<int> colours;
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 0; x < image.width; x += 7) {
      const glm::ivec3 c = At(image, glm::vec2(x, y));
      // Dividing by 8 leaves 5 bits per channel, so near-equal shades count as one colour. (255,
      // 128, 0) becomes 31, 16, 0 and is stored as 31 << 10 | 16 << 5 | 0 = 32256.
      colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
    }
  }
  EXPECT_GT(colours.size(), 200u);

  const glm::ivec3 start =
      scene.PixelOf(image, scene.hud().BtnTabToStart->gameObject(), {0.1f, 0.5f});
  EXPECT_GT(start.r, start.b + 120) << "the orange tap-to-start button";

  EXPECT_TRUE(stats.shadows);
  EXPECT_GT(stats.shadowCasters, 0);
  EXPECT_GT(stats.meshInstances, 20);
  EXPECT_GT(stats.culled, 200) << "most of the level lies outside the view";
  EXPECT_LT(stats.drawCalls, 60) << "meshes sharing a mesh are drawn together";
}

TEST_F(SceneRenderTest, ScreenshotsAtBothEndsOfTheQualityScale) {
  const testing_support::TempFolder folder("render");
  // One scene at a time: the scene's services are process-wide.
  auto render = [](int quality, engine::RenderStats& stats) {
    SceneRender scene(quality);
    stats = scene.stats();
    // The pixels are returned by value and the stats copied out beforehand, because the scene is
    // destroyed when the lambda returns, before the next one is built.
    return scene.Pixels();
  };
  engine::RenderStats high, low;
  const engine::PixelImage best = render(0, high);
  const engine::PixelImage cheap = render(6, low);
  EXPECT_TRUE(high.shadows);
  EXPECT_FALSE(low.shadows);
  for (const auto& [name, image] : {std::pair{"q0.png", &best}, std::pair{"q6.png", &cheap}}) {
    const std::filesystem::path file = folder / name;
    ASSERT_TRUE(image->WritePng(file.string()));
    // PNG packs a flat picture into very little space, so the size limit also catches a blank
    // image.
    EXPECT_GT(std::filesystem::file_size(file), 20000u);
  }
  // Same layout, different rendering.
  EXPECT_EQ(best.width, cheap.width);
  EXPECT_NE(best.pixels, cheap.pixels);
}

}  // namespace
}  // namespace game
