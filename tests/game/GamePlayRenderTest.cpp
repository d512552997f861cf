/*
 * Draws the HUD scene into a real OpenGL surface and judges the picture by sampling single pixels.
 * Each test drives the scene by events, clicks and stepped time, takes a shot, then finds a
 * widget's pixel through its layout rectangle. Colours are compared by the gap between channels,
 * so small differences in shade don't fail a test.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "HudSceneFixture.h"
#include "common/GlRequired.h"
#include "common/SharedGlSurface.h"
#include "common/TempFolder.h"
#include "engine/app/GlSurface.h"
#include "engine/platform/FakeDevice.h"
#include "engine/render/PixelImage.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Button.h"
#include "game/services/AdsManager.h"
#include "game/services/DesktopAdvertService.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

// PixelAt uses window coordinates directly as picture coordinates, so the layout size and the
// drawn picture have to agree.
constexpr glm::ivec2 kSize{540, 960};

engine::GlSurface* Surface() {
  return testing_support::SharedGlSurface(kSize);
}

// The HUD drawn over the scene; the pictures of a failed test stay in the temp folder for a look.
class GamePlayRenderTest : public testing::HudSceneFixture {
 protected:
  void SetUp() override {
    // Both exits leave SetUp before a scene is opened, and GoogleTest then skips the test body.
    // Without a context the test is skipped, unless GL is required, when it fails.
    if (Surface() == nullptr) {
      ASSERT_FALSE(testing_support::GlRequired()) << "no OpenGL ES 3 context, and REQUIRE_GL=1";
      GTEST_SKIP() << "no OpenGL ES 3 context here";
    }
    world.GetSystem<engine::Overlay2D>().screenSize = glm::vec2(kSize);
    world.GetSystem<engine::Renderer>().SetOutputSize(Surface()->drawableSize());
    Open();
  }
  engine::PixelImage Shot(const std::string& name) {
    engine::PixelImage image = world.GetSystem<engine::Renderer>().ReadPixels();
    EXPECT_TRUE(image.WritePng((shots / name).string()));
    return image;
  }
  // The fraction runs across the widget's rectangle from min to max: with x from 100 to 300, 0.1
  // samples x 120.
  glm::ivec3 PixelAt(const engine::PixelImage& image, const engine::SceneObject& object,
                     glm::vec2 fraction = {0.5f, 0.5f}) {
    const engine::RectState state = engine::LayoutOf(object);
    const glm::vec2 p = state.ToWindow(state.min + (state.max - state.min) * fraction);
    return glm::ivec3(image.At(static_cast<int>(p.x), static_cast<int>(p.y)));
  }
  testing_support::TempFolder shots{"gameplay-render"};
};

TEST_F(GamePlayRenderTest, BeforePlayScreenAndWinPanelShowTheirColours) {
  StepSeconds(0.5f);
  const engine::PixelImage menu = Shot("before_play.png");
  const glm::ivec3 start = PixelAt(menu, hud().BtnTabToStart->gameObject(), {0.1f, 0.5f});
  EXPECT_GT(start.r, start.b + 120) << "the orange tap-to-start button";
  const glm::ivec3 coin = PixelAt(menu, hud().ImgBgCoin->transform().Find("Coin")->gameObject());
  EXPECT_GT(coin.r, coin.b + 80) << "a gold coin beside the counter";

  Post(EventID::Win);
  StepSeconds(4.2f);
  const engine::PixelImage win = Shot("win_panel.png");
  const engine::Transform* ribbon = hud().transform().FindDeep("Ribbon");
  ASSERT_NE(ribbon, nullptr);
  const glm::ivec3 teal = PixelAt(win, ribbon->gameObject(), {0.5f, 0.1f});
  EXPECT_GT(teal.g, teal.r + 80) << "the teal ribbon of the win panel";
}

// The rewarded video on the desktop: the win panel's offer, the video card over everything, and
// the coins flying home once it paid.
TEST_F(GamePlayRenderTest, TheVideoCardCoversTheScreenAndThePaidRewardSendsCoins) {
  auto* video = dynamic_cast<DesktopAdvertService*>(AdsManager::instance->service.get());
  ASSERT_NE(video, nullptr) << "the desktop stand-in behind the adapter";
  // A short video keeps the test brief; the waits of 0.5 and 1.6 s after the click add up to 2.1
  // s, just past its end.
  video->videoSeconds = 2.0f;
  engine::FakeDevice online;
  engine::Device::Install(&online);
  StepSeconds(0.4f);  // the first video has loaded
  // The level's gold and the saved total both start at 120. The paid reward adds 240, twice the
  // level's gold, which gives the 360 checked at the end.
  host().GoldHasGot = 120;
  store.SetInt(KeySave::Gold, 120);
  world.Instantiate(UIGamePlay::kPanelWin, &hud().gameObject());
  StepSeconds(0.5f);
  Shot("win_panel_reward.png");
  engine::Button& x2 =
      *hud().transform().FindDeep("BtnGetX2")->gameObject().GetBehaviour<engine::Button>();
  x2.Click();
  StepSeconds(0.5f);
  const engine::PixelImage card = Shot("rewarded_video.png");
  const engine::SceneObject& screen =
      world.Find(DesktopAdvertService::kCardName)->transform().Find("Video")->gameObject();
  const glm::ivec3 top = PixelAt(card, screen, {0.5f, 0.98f});
  EXPECT_GT(top.r, top.b + 100) << "the video's warm gradient, not the panel under it";
  StepSeconds(1.6f);
  world.Find(DesktopAdvertService::kCloseName)->GetBehaviour<engine::Button>()->Click();
  StepSeconds(0.75f);
  Shot("reward_paid.png");
  EXPECT_EQ(store.GetInt(KeySave::Gold, 0), 360);
  // The fake device is a local, so it is uninstalled before it goes out of scope.
  engine::Device::Install(nullptr);
}

}  // namespace
}  // namespace game
