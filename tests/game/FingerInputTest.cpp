/*
 * Feeds hand-built SDL events through SdlInputBridge into the world's Input and checks what the
 * HUD makes of them: posted events, swipe axes and open panels. One script of a button press, a
 * drag and a tap runs once for the mouse and once for a finger and expects the same counts from
 * both. The gamepad case measures an arrow key's swipe first and holds the stick and the d-pad to
 * it. Events are sent first and the world is stepped before a result is read.
 */
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/app/SdlInputBridge.h"
#include "engine/ui/UISystem.h"
#include "HudSceneFixture.h"
#include "engine/core/Time.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

using engine::PointerPhase;

enum class Device { Mouse, Finger };

// The HUD driven through the SDL bridge, by the mouse or by a finger, on a 540 x 960 window whose
// drawable is 1080 x 1920 (a high-density screen). Both must play the same.
class FingerInputTest : public testing::HudSceneFixture,
                        public ::testing::WithParamInterface<Device> {
 protected:
  // The window size comes first, the drawable second. Tests think in drawable pixels, which are
  // twice the window's coordinates on each axis.
  FingerInputTest() { bridge.SetSizes({540.0f, 960.0f}, {1080.0f, 1920.0f}); }

  // Takes a drawable pixel and reports it in the unit SDL uses for the device: a fraction of the
  // surface for a finger, window coordinates for the mouse. Pixel (540, 480) becomes (0.5, 0.25)
  // for a finger and (270, 240) for the mouse.
  void Send(PointerPhase phase, glm::vec2 pixel) {
    SDL_Event event{};
    if (GetParam() == Device::Finger) {
      event.type = phase == PointerPhase::Down ? SDL_FINGERDOWN
                   : phase == PointerPhase::Up ? SDL_FINGERUP
                                               : SDL_FINGERMOTION;
      event.tfinger.fingerId = 7;
      event.tfinger.x = pixel.x / 1080.0f;
      event.tfinger.y = pixel.y / 1920.0f;
      Handle(event);
      // SDL also makes up a mouse event for every touch; it must not count twice.
      SDL_Event echo{};
      echo.type = phase == PointerPhase::Move ? SDL_MOUSEMOTION
                  : phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN
                                                : SDL_MOUSEBUTTONUP;
      // button and motion are members of one union, and in SDL2 their which, x and y lie at the
      // same offsets, so these writes fill the echo whichever of the two its type selects.
      echo.button.which = SDL_TOUCH_MOUSEID;
      echo.button.button = SDL_BUTTON_LEFT;
      echo.motion.which = SDL_TOUCH_MOUSEID;
      echo.button.x = static_cast<int>(pixel.x / 2.0f);
      echo.button.y = static_cast<int>(pixel.y / 2.0f);
      Handle(echo);
      return;
    }
    if (phase == PointerPhase::Move) {
      event.type = SDL_MOUSEMOTION;
      event.motion.x = static_cast<int>(pixel.x / 2.0f);
      event.motion.y = static_cast<int>(pixel.y / 2.0f);
    } else {
      event.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(pixel.x / 2.0f);
      event.button.y = static_cast<int>(pixel.y / 2.0f);
    }
    Handle(event);
  }
  void Handle(const SDL_Event& event) { bridge.Handle(event, world.GetSystem<engine::Input>()); }

  // Counts from the start of the test, as nothing empties the list between gestures. An id that
  // was never passed to Listen gives 0.
  int Count(EventID id) {
    return static_cast<int>(std::count(posted.begin(), posted.end(), id));
  }
  void Listen(EventID id) {
    // id is captured by value, so each listener records its own event even when a loop registers
    // several.
    EventDispatcher::Instance()->RegisterListener(
        id, EventCallback([this, id](engine::Behaviour*, const std::any&) { posted.push_back(id); }));
  }

  engine::SdlInputBridge bridge;
  std::vector<EventID> posted;
};

TEST_P(FingerInputTest, ButtonsTheTouchAreaAndTheTouchPadAnswerAlike) {
  Open();
  for (EventID id : {EventID::TabToStart, EventID::Attack, EventID::CanControl}) Listen(id);

  const glm::vec2 button = CentreOf(hud().BtnTabToStart->gameObject());
  Send(PointerPhase::Down, button);
  Step();
  Send(PointerPhase::Up, button);
  Step();
  EXPECT_EQ(Count(EventID::TabToStart), 1);
  EXPECT_TRUE(hud().UIPlay->activeSelf());

  // A swipe to the right on the road: the pad reports it in canvas pixels (the window is 1080
  // canvas pixels wide, so 200 drawable pixels are 200 canvas pixels).
  const glm::vec2 road = At({0.0f, -300.0f});
  Send(PointerPhase::Down, road);
  Step();
  Send(PointerPhase::Move, road + glm::vec2(100.0f, 0.0f));
  Send(PointerPhase::Move, road + glm::vec2(200.0f, 0.0f));
  Step();
  // Both moves arrive before a single Step, so the axis must hold their sum of 200 and not just
  // the last 100. The tolerance leaves room for rounding in the coordinate conversions.
  EXPECT_NEAR(world.GetSystem<engine::UISystem>().GetAxis("Horizontal"), 200.0f, 2.0f);
  Send(PointerPhase::Up, road + glm::vec2(200.0f, 0.0f));
  Step();
  EXPECT_EQ(Count(EventID::CanControl), 1) << "lifting the finger unlocks the next swipe";

  Send(PointerPhase::Down, road);
  Step();
  Send(PointerPhase::Up, road);
  Step();
  // Attack is read only here, so the 1 also shows that neither the button press nor the swipe
  // struck, and that a finger's echo added no second strike.
  EXPECT_EQ(Count(EventID::Attack), 1) << "a tap strikes, once";
}

// The returned word ends the test's name, so a failure tells which device it belongs to.
INSTANTIATE_TEST_SUITE_P(Devices, FingerInputTest, ::testing::Values(Device::Mouse, Device::Finger),
                         [](const auto& info) {
                           return info.param == Device::Mouse ? "Mouse" : "Finger";
                         });

// A gamepad through the same bridge: the left stick and the d-pad swipe as the arrow keys do,
// A taps, start pauses and continues.
class GamepadInputTest : public testing::HudSceneFixture {
 protected:
  void Handle(const SDL_Event& event) { bridge.Handle(event, world.GetSystem<engine::Input>()); }
  // value is SDL's signed 16-bit axis reading, from -32768 to 32767, negative to the left and
  // upwards.
  void Stick(int axis, int value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = static_cast<Sint16>(value);
    Handle(event);
  }
  void Button(int button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    Handle(event);
  }
  // The horizontal and vertical swipe the touch pad reports on the next frame.
  glm::vec2 Swipe() {
    // Uses up one frame per call. A second call while the stick is still held reads the next
    // frame, where the axis is back at zero.
    Step();
    const engine::UISystem& ui = world.GetSystem<engine::UISystem>();
    return {ui.GetAxis("Horizontal"), ui.GetAxis("Vertical")};
  }

  engine::SdlInputBridge bridge;
};

TEST_F(GamepadInputTest, StickPastItsThresholdSwipesOnceAsAnArrowKeyDoes) {
  // Without this flag the start of level 1's run would load the tutorial overlay.
  store.SetInt(KeySave::IsDoneTutorial, 1);
  Open();
  hud().TabToStart();
  StepSeconds(0.5f);
  world.GetSystem<engine::Input>().PushKey(engine::Key::Right, true);
  // The key's swipe is measured rather than written down, so the checks below hold whatever its
  // length is.
  const glm::vec2 key = Swipe();
  world.GetSystem<engine::Input>().PushKey(engine::Key::Right, false);
  Step(3);
  ASSERT_GT(key.x, 0.0f);

  Stick(SDL_CONTROLLER_AXIS_LEFTX, engine::SdlInputBridge::kStickPress - 1000);
  EXPECT_EQ(Swipe(), glm::vec2(0.0f)) << "short of the threshold";
  Stick(SDL_CONTROLLER_AXIS_LEFTX, engine::SdlInputBridge::kStickPress + 1000);
  EXPECT_EQ(Swipe(), key) << "the same gesture as the key";
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // Press and release have separate thresholds. Easing from full deflection to just above the
  // release one still counts as held, so no second swipe may come.
  Stick(SDL_CONTROLLER_AXIS_LEFTX, engine::SdlInputBridge::kStickRelease + 500);
  EXPECT_EQ(Swipe(), glm::vec2(0.0f)) << "held or eased a little: still one swipe";
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Step(3);
  // SDL's vertical axis grows downwards, so the sign has to flip on the way. This is also the one
  // reading whose negation does not fit in 16 bits.
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  EXPECT_GT(Swipe().y, 0.0f) << "stick up is a swipe up";
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Step(3);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(Swipe(), glm::vec2(-key.x, 0.0f));
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Step(3);

  // Press and release arrive with no frame between them, and the press must still count.
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Button(SDL_CONTROLLER_BUTTON_START, false);
  Step(2);
  EXPECT_EQ(CountUnderHud("PanelPause"), 1) << "start pauses";
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Button(SDL_CONTROLLER_BUTTON_START, false);
  Step(2);
  EXPECT_EQ(CountUnderHud("PanelPause"), 0) << "and continues";
  // Built from the countdown's own constants, so it follows a change to them; the 0.1 s is slack.
  StepSeconds(UIGamePlay::kCountdownFrom * UIGamePlay::kCountdownStep + 0.1f);  // after the countdown
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace game
