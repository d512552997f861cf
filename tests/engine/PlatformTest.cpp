/*
 * Checks the layer between the game and its host: which addresses a device opens, what a desktop
 * reports about itself, and how SDL events become pointer events, key states and loop signals. The
 * device tests call the devices directly and swap the one that `Device::Current()` returns. The
 * bridge tests build raw SDL events by hand, pass them through `Send` into an `Input` owned by a
 * `World`, and run one `Frame` before reading pointers or keys back. Signals for the loop need no
 * frame, because `Handle` returns them at once.
 */
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/SdlInputBridge.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/Input.h"

using namespace engine;

// Every row goes through both the static check and `OpenUrl`, so a device that opened an address
// the check rejects would fail here.
TEST(DeviceTest, OnlyStoreAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool safe;
  };
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.game", true},
      {"market://details?id=com.example.game", true},
      {"itms-apps://apps.example.com/app/id123", true},
      {"http://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"; rm -rf ~", false},
      {"https://example.com/\n", false},
      {"", false},
  };
  FakeDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Device::IsSafeStoreUrl(c.url), c.safe);
    EXPECT_EQ(device.OpenUrl(c.url), c.safe);
  }
  // Three rows are marked true, so a refused address must not be recorded either.
  EXPECT_EQ(device.openedUrls.size(), 3u);
}

TEST(DeviceTest, DesktopFactsAreSaneAndInstallingSwapsTheCurrentDevice) {
  DesktopDevice desktop;
  EXPECT_GT(desktop.processorFrequencyMHz(), 0);
  EXPECT_GT(desktop.systemMemoryMB(), 0);
  EXPECT_GE(desktop.graphicsMemoryMB(), DesktopDevice::kFallbackGraphicsMemoryMB);
  // What the driver says stands, also a software rasteriser's none; only silence is estimated.
  desktop.SetReportedGraphicsMemoryMB(0);
  EXPECT_EQ(desktop.graphicsMemoryMB(), 0);
  desktop.SetReportedGraphicsMemoryMB(-1);
  EXPECT_GE(desktop.graphicsMemoryMB(), DesktopDevice::kFallbackGraphicsMemoryMB);
  EXPECT_FALSE(desktop.OpenUrl("file:///etc/passwd"));
  FakeDevice fake;
  Device::Install(&fake);
  Device::Current().Vibrate();
  Device::Current().CollectMemory();
  EXPECT_EQ(fake.vibrations, 1);
  EXPECT_EQ(fake.collections, 1);
  // `fake` lives on this test's stack, so it has to be uninstalled before the test returns;
  // otherwise `Current()` would refer to a dead object in later tests.
  Device::Install(nullptr);
  EXPECT_NE(&Device::Current(), &fake);
}

class BridgeTest : public ::testing::Test {
 protected:
  // A window of 100 by 200 points drawn at 200 by 400 pixels: mouse positions double on the way
  // in.
  void SetUp() override { bridge.SetSizes(glm::vec2(100, 200), glm::vec2(200, 400)); }
  AppSignal Send(SDL_Event e) { return bridge.Handle(e, input); }
  // `SDL_Event` is a union, so only the member that matches the type is filled in. Any type other
  // than motion is treated as a left button event.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not as points like the
  // mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // `input` is a reference into `world`, so `world` must stay declared before it.
  World world;
  Input& input = world.GetSystem<Input>();
  SdlInputBridge bridge;
};

TEST_F(BridgeTest, MouseIsPointerZeroInPixelsAndTouchCopiesAreDropped) {
  Send(Mouse(SDL_MOUSEMOTION, 5, 5));  // not pressed: no drag
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  Send(Mouse(SDL_MOUSEMOTION, 15, 25));
  // SDL marks the mouse events it makes up from touches with this id. If they got through, one
  // finger would count as two pointers.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
  Send(Mouse(SDL_MOUSEBUTTONUP, 15, 25));
  world.Frame(1.0f / 60.0f);
  const auto& events = input.pointerEvents();
  // Five events went in; the hover move and the touch copy are gone.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].phase, PointerPhase::Down);
  EXPECT_EQ(events[0].position, glm::vec2(20, 40));
  EXPECT_EQ(events[1].phase, PointerPhase::Move);
  EXPECT_EQ(events[2].phase, PointerPhase::Up);
  for (const auto& e : events) EXPECT_EQ(e.id, 0);
}

TEST_F(BridgeTest, FingersGetTheLowestFreeIdFromOne) {
  Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 88, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  // Finger 77 held id 1 and 88 holds 2; lifting 77 freed 1, so 99 takes 1 rather than 3.
  Send(Finger(SDL_FINGERDOWN, 99, 1.0f, 1.0f));
  Send(Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f));  // never went down
  world.Frame(1.0f / 60.0f);
  const auto& events = input.pointerEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].id, 1);
  // 0.5 of the 200 by 400 pixels, not of the 100 by 200 points.
  EXPECT_EQ(events[0].position, glm::vec2(100, 200));
  EXPECT_EQ(events[1].id, 2);
  EXPECT_EQ(events[2].id, 1);
  EXPECT_EQ(events[3].id, 1);
  EXPECT_EQ(events[3].position, glm::vec2(200, 400));
}

TEST_F(BridgeTest, KeysMapWithoutRepeatsAndWindowEventsSignalTheLoop) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LEFT;
  Send(key);
  // Space arrives only as a repeat, without a first press, so it stays up only if repeats are
  // ignored.
  key.key.repeat = 1;
  key.key.keysym.sym = SDLK_SPACE;
  Send(key);
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(input.GetKeyDown(Key::Left));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_EQ(SdlInputBridge::KeyFromSdl(SDLK_w), Key::W);
  EXPECT_EQ(SdlInputBridge::KeyFromSdl(SDLK_AC_BACK), Key::Back);

  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(Send(window), AppSignal::Pause);
  window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_EQ(Send(window), AppSignal::Resume);
  // A browser page going hidden (another tab, the home screen) is the app leaving; a page
  // being closed, too, so that what was saved reaches the storage first.
  window.window.event = SDL_WINDOWEVENT_HIDDEN;
  EXPECT_EQ(Send(window), AppSignal::Pause);
  window.window.event = SDL_WINDOWEVENT_SHOWN;
  EXPECT_EQ(Send(window), AppSignal::Resume);
  SDL_Event closing{};
  closing.type = SDL_APP_TERMINATING;
  EXPECT_EQ(Send(closing), AppSignal::Pause);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Send(quit), AppSignal::Quit);

  SDL_Event f3{};
  f3.type = SDL_KEYDOWN;
  f3.key.keysym.sym = SDLK_F3;
  EXPECT_EQ(Send(f3), AppSignal::ToggleStats);
  // Only the press toggles; if the release did too, one tap would switch the statistics on and off
  // again.
  f3.type = SDL_KEYUP;
  EXPECT_EQ(Send(f3), AppSignal::None);
}
