/*
 * Renders the demo scene into a hidden window and judges the picture by sampling pixels, so no
 * stored reference image is needed. Each render builds its own world, steps it a fixed number of
 * frames, and only then reads the layout rectangles, the statistics and the pixels. Samples are
 * placed relative to those rectangles, so they follow the HUD if it moves. The rendering tests
 * share one GL context and are skipped where none can be opened. The last test needs no context,
 * since it runs the same scene with no renderer.
 */
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/GlSurface.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/content/DemoHud.h"
#include "game/content/DemoScene.h"

using namespace engine;

namespace {

constexpr glm::ivec2 kSize{540, 960};

// One hidden surface for the whole program: making contexts is the slow part on a software
// renderer.
GlSurface* Surface() {
  // The initializer runs once, so a failed open is remembered as null and not tried again for each
  // test.
  static GlSurface* surface = [] {
    auto* s = new GlSurface();
    GlSurface::Options options;
    options.size = kSize;
    options.hidden = true;
    if (!s->Open(options)) {
      delete s;
      // The cast gives both returns of the lambda the same type, which its deduced return type
      // requires.
      return static_cast<GlSurface*>(nullptr);
    }
    return s;
  }();
  return surface;
}

class DemoRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so Render may use the surface without
    // checking it.
    if (Surface() == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context here";
    Time::Reset();
  }

  // Window rectangles of HUD parts, as the UI laid them out in the last render.
  std::map<std::string, glm::vec4> rects;

  // Renders the demo for `frames` frames at a quality level and returns the last picture.
  PixelImage Render(int quality, int frames, RenderStats* stats = nullptr) {
    // The world ends with this call, so everything a test needs is copied out before the return.
    World world;
    world.RegisterScene(game::DemoScene::kName, game::DemoScene::Build);
    world.LoadSceneNow(game::DemoScene::kName);
    world.GetSystem<QualitySettings>().SetQualityLevel(quality);
    // Set before the first frame so that the HUD is laid out in the same pixels that are read back
    // later.
    world.GetSystem<Overlay2D>().screenSize = glm::vec2(kSize);
    // This request brings the renderer into the world; the headless test never makes it and finds
    // none.
    auto& renderer = world.GetSystem<Renderer>();
    EXPECT_TRUE(renderer.ok());
    renderer.SetOutputSize(Surface()->drawableSize());
    // A fixed step keeps the picture independent of the machine's speed: 20 frames are a third of
    // a second of game time.
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
    if (stats != nullptr) *stats = renderer.stats();
    for (const char* name : {"Play", "Panel", "Progress", "Boost", "Music"}) {
      rects[name] = game::DemoHud::WindowRect(world, name);
    }
    // GL keeps an error recorded until it is queried, so one check here covers the frames above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return renderer.ReadPixels();
  }

  // Takes window pixels with y growing downwards, cuts fractions off and drops alpha.
  static glm::ivec3 At(const PixelImage& image, const glm::vec2& p) {
    return glm::ivec3(image.At(static_cast<int>(p.x), static_cast<int>(p.y)));
  }
};

}  // namespace

TEST_F(DemoRenderTest, FrameShowsTheSceneAndThePanelWhereTheDemoPutsThem) {
  RenderStats stats;
  const PixelImage image = Render(0, 20, &stats);
  ASSERT_EQ(image.width, kSize.x);
  ASSERT_EQ(image.height, kSize.y);

  // Not blank: a real picture has many colours.
  std::set<int> colours;
  // Every seventh pixel gives 78 by 138 samples. Dividing by 8 leaves 5 bits per channel, so
  // shades that differ only slightly mostly count as one colour.
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 0; x < image.width; x += 7) {
      const glm::ivec3 c = At(image, glm::vec2(x, y));
      colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
    }
  }
  EXPECT_GT(colours.size(), 200u);

  const glm::vec2 screen(kSize);
  const glm::ivec3 sky = At(image, glm::vec2(screen.x * 0.5f, 3.0f));
  EXPECT_GT(sky.b, sky.r + 40) << "sky at the top";
  // Rectangles are x, y, width, height. A part without a width would send the samples below to the
  // wrong place.
  for (const auto& [name, rect] : rects) EXPECT_GT(rect.z, 10.0f) << name << " is laid out";
  const glm::vec4 playRect = rects["Play"];
  const glm::ivec3 play = At(image, glm::vec2(playRect.x + 25.0f, playRect.y + playRect.w * 0.4f));
  EXPECT_GT(play.g, play.r + 60) << "green play button";
  EXPECT_GT(play.g, play.b + 60) << "green play button";
  const glm::vec4 panel = rects["Panel"];
  const glm::ivec3 card = At(image, glm::vec2(panel.x + 30.0f, panel.y + panel.w * 0.4f));
  EXPECT_GT(card.r + card.g + card.b, 3 * 215) << "white panel";
  const glm::vec4 bar = rects["Progress"];
  const glm::ivec3 filled = At(image, glm::vec2(bar.x + bar.z * 0.2f, bar.y + bar.w * 0.5f));
  EXPECT_GT(filled.r, filled.g + 80) << "red filled part of the bar";
  const glm::ivec3 empty = At(image, glm::vec2(bar.x + bar.z * 0.9f, bar.y + bar.w * 0.5f));
  EXPECT_LT(empty.r, filled.r - 60) << "unfilled part of the bar";
  // The music slider: blue up to its knob, grey after it.
  const glm::vec4 music = rects["Music"];
  const glm::ivec3 level = At(image, glm::vec2(music.x + music.z * 0.3f, music.y + music.w * 0.5f));
  EXPECT_GT(level.b, level.r + 80) << "blue filled groove";
  const glm::ivec3 groove =
      At(image, glm::vec2(music.x + music.z * 0.9f, music.y + music.w * 0.5f));
  EXPECT_LT(std::abs(groove.b - groove.r), 40) << "grey groove past the knob";
  // The power-up ring is filled clockwise from the top: the right side is lit, the upper
  // left (past 62 %) is not.
  const glm::vec4 boost = rects["Boost"];
  // The first sample is at three o'clock, 25 % of the way round and so lit. The second goes left
  // and up by 0.7 of the radius, which stays on the ring (0.99 r) at about 87 %, past the fill.
  const glm::vec2 centre(boost.x + boost.z * 0.5f, boost.y + boost.w * 0.5f);
  const float r = boost.z * 0.42f;
  const glm::ivec3 lit = At(image, centre + glm::vec2(r, 0.0f));
  const glm::ivec3 unlit = At(image, centre + glm::vec2(-r * 0.7f, -r * 0.7f));
  EXPECT_GT(lit.r, 200) << "yellow ring";
  EXPECT_GT(lit.r, lit.b + 100) << "yellow ring";
  EXPECT_LT(unlit.r, lit.r - 60) << "emptied part of the ring";
  const glm::ivec3 grass = At(image, glm::vec2(screen.x * 0.93f, screen.y * 0.45f));
  EXPECT_GT(grass.g, grass.r + 20) << "grass beside the road";
  EXPECT_GT(grass.g, grass.b + 20) << "grass beside the road";

  EXPECT_TRUE(stats.shadows);
  // The lower bound on instances gives the draw call limit its meaning: an empty scene would also
  // need few calls.
  EXPECT_GT(stats.meshInstances, 400);
  EXPECT_GT(stats.culled, 100) << "the far end of the road lies past the fog";
  EXPECT_LT(stats.drawCalls, 60) << "meshes sharing a mesh are drawn together";
}

TEST_F(DemoRenderTest, ScreenshotsAtBothEndsOfTheQualityScale) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "render_test";
  std::filesystem::create_directories(folder);
  RenderStats high, low;
  // Both renders run the same three frames in new worlds, so the quality level is the only setting
  // that differs.
  const PixelImage best = Render(0, 3, &high);
  const PixelImage cheap = Render(6, 3, &low);
  EXPECT_TRUE(high.shadows);
  EXPECT_FALSE(low.shadows);
  for (const auto& [name, image] : {std::pair{"q0.png", &best}, std::pair{"q6.png", &cheap}}) {
    const std::filesystem::path file = folder / name;
    // An old picture from an earlier run must not satisfy the size check; removing a file that is
    // not there is no error.
    std::filesystem::remove(file);
    ASSERT_TRUE(image->WritePng(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 20000u);
  }
  // Same layout, different rendering.
  EXPECT_EQ(best.width, cheap.width);
  EXPECT_NE(best.pixels, cheap.pixels);
}

// Uses no fixture, so it also runs on machines where the rendering tests are skipped.
TEST(DemoHeadlessTest, RunsWithoutAnyRendering) {
  World world;
  world.RegisterScene(game::DemoScene::kName, game::DemoScene::Build);
  world.LoadSceneNow(game::DemoScene::kName);
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_EQ(world.FindSystem<Renderer>(), nullptr);
  size_t particles = 0;
  for (ParticleSystem* fx : world.FindObjectsOfType<ParticleSystem>()) {
    particles += fx->particleCount();
  }
  EXPECT_GT(particles, 0u);
  EXPECT_GT(world.GetSystem<Overlay2D>().screenSize.x, 0.0f);
}
