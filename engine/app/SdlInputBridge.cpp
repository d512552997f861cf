/*
 * Translates each SDL event into at most one app signal, which is returned, and into key, pointer
 * or wheel events pushed to the caller's Input. Handle is the entry point: it uses the static key
 * maps for keys and pad buttons, FingerId and ReleaseFinger for touches, and Stick for the left
 * stick. What it remembers between calls is the mouse button, the finger slots and the stick
 * directions, so presses and releases stay paired. Mouse, wheel and touch positions depend on the
 * last SetSizes call, which must be repeated when the window changes size.
 */
#include "engine/app/SdlInputBridge.h"

#include <cstdlib>

#include <SDL2/SDL.h>

namespace engine {

void SdlInputBridge::SetSizes(const glm::vec2& windowSize, const glm::vec2& drawableSize) {
  // At least 1 on each axis, because Handle divides by the window size and a zero would give
  // infinite or undefined positions.
  windowSize_ = glm::max(windowSize, glm::vec2(1.0f));
  drawableSize_ = glm::max(drawableSize, glm::vec2(1.0f));
}

Key SdlInputBridge::KeyFromSdl(int32_t keycode) {
  switch (keycode) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_w:
      return Key::W;
    case SDLK_s:
      return Key::S;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_AC_BACK:
      return Key::Back;
    default:
      return Key::Unknown;
  }
}

Key SdlInputBridge::KeyFromPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Start;
    default:
      return Key::Unknown;
  }
}

void SdlInputBridge::Stick(int axis, int value, Input& input) {
  static constexpr Key kKeys[2][2] = {{Key::Left, Key::Right}, {Key::Up, Key::Down}};
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  // SDL's vertical axis grows downwards, so a positive value picks the second key of either row:
  // Right or Down.
  const int i = axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
  int& state = stick_[i];
  // Values between the two thresholds keep the current state. For example 17000 presses Right,
  // 12000 still holds it and 7000 lets it go, so a stick trembling near one threshold does not
  // repeat the key.
  int next = state;
  if (value >= kStickPress) {
    next = 1;
  } else if (value <= -kStickPress) {
    next = -1;
  } else if (std::abs(value) < kStickRelease) {
    next = 0;
  }
  if (next == state) return;
  // The old direction is released before the new one is pressed, as a quick flick can jump from 1
  // to -1 with no centre event between.
  if (state != 0) input.PushKey(kKeys[i][state > 0 ? 1 : 0], false);
  if (next != 0) input.PushKey(kKeys[i][next > 0 ? 1 : 0], true);
  state = next;
}

// Slot index plus one is the pointer id, which leaves 0 to the mouse. With fingers 7 and 9 down as
// ids 1 and 2, lifting 7 frees slot 0; a new finger 12 then becomes id 1 while 9 keeps id 2.
int SdlInputBridge::FingerId(int64_t finger, bool allocate) {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == finger) return static_cast<int>(i) + 1;
  }
  // Only a finger going down may claim a slot; a move or lift of an unknown finger gets -1 and
  // Handle drops it.
  if (!allocate) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == -1) {
      fingers_[i] = finger;
      return static_cast<int>(i) + 1;
    }
  }
  fingers_.push_back(finger);
  return static_cast<int>(fingers_.size());
}

void SdlInputBridge::ReleaseFinger(int64_t finger) {
  for (int64_t& slot : fingers_) {
    // The slot is marked free, not erased, since erasing would shift the ids of fingers still
    // down.
    if (slot == finger) slot = -1;
  }
}

AppSignal SdlInputBridge::Handle(const SDL_Event& event, Input& input) {
  // Mouse positions arrive in window coordinates. With an 800x600 window and a 1600x1200 drawable
  // the factor is 2, so a click at (100, 50) lands on pixel (200, 100).
  const glm::vec2 toPixels = drawableSize_ / windowSize_;
  switch (event.type) {
    case SDL_QUIT:
      return AppSignal::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_TERMINATING:  // a closing page: what was saved goes to storage first
      return AppSignal::Pause;
    case SDL_APP_DIDENTERFOREGROUND:
      return AppSignal::Resume;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // Leaving the window can raise several of these in a row, and each returns Pause again;
        // repeats are not merged here.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // a browser page going hidden goes to the background
          return AppSignal::Pause;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          return AppSignal::Resume;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Only signals the change: positions keep the old scale until SetSizes is called.
          return AppSignal::Resize;
        default:
          return AppSignal::None;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return AppSignal::None;
      }
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A second press, or a release with no press seen, pushes nothing, so Down and Up strictly
      // alternate for pointer 0.
      if (down == mouseDown_) return AppSignal::None;
      mouseDown_ = down;
      input.PushPointer({0, down ? PointerPhase::Down : PointerPhase::Up,
                         glm::vec2(event.button.x, event.button.y) * toPixels});
      return AppSignal::None;
    }
    case SDL_MOUSEMOTION:
      // Movement counts only while the left button is held; hovering is not reported.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return AppSignal::None;
      input.PushPointer(
          {0, PointerPhase::Move, glm::vec2(event.motion.x, event.motion.y) * toPixels});
      return AppSignal::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = event.type == SDL_FINGERDOWN;
      const int id = FingerId(event.tfinger.fingerId, down);
      if (id < 0) return AppSignal::None;
      // SDL gives touch positions as fractions of the window, so they scale by the full drawable
      // size rather than by toPixels: 0.5 across 1600 pixels is 800.
      const glm::vec2 position = glm::vec2(event.tfinger.x, event.tfinger.y) * drawableSize_;
      PointerPhase phase = PointerPhase::Move;
      if (down) phase = PointerPhase::Down;
      if (event.type == SDL_FINGERUP) {
        phase = PointerPhase::Up;
        // The id was read above, so the Up event still carries it while the slot is already free
        // for the next finger.
        ReleaseFinger(event.tfinger.fingerId);
      }
      input.PushPointer({id, phase, position});
      return AppSignal::None;
    }
    case SDL_MOUSEWHEEL: {
      // Down and right go on through a list.
      float steps = event.wheel.preciseX - event.wheel.preciseY;
      // A flipped wheel reports reversed values, so the sign is turned back: a preciseY of 1 gives
      // -1 step normally and 1 when flipped.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      input.PushWheel({glm::vec2(event.wheel.mouseX, event.wheel.mouseY) * toPixels, steps});
      return AppSignal::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const Key key = KeyFromPadButton(event.cbutton.button);
      if (key != Key::Unknown) input.PushKey(key, event.type == SDL_CONTROLLERBUTTONDOWN);
      return AppSignal::None;
    }
    case SDL_CONTROLLERAXISMOTION:
      Stick(event.caxis.axis, event.caxis.value, input);
      return AppSignal::None;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad pulled out mid-push must not leave a key held.
      Stick(SDL_CONTROLLER_AXIS_LEFTX, 0, input);
      // Zero lies below the release threshold, so a held direction gets its key release and a
      // centred axis pushes nothing.
      Stick(SDL_CONTROLLER_AXIS_LEFTY, 0, input);
      return AppSignal::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Tested before the function keys, so holding F11 toggles fullscreen once instead of at
      // every auto-repeat.
      if (event.key.repeat != 0) return AppSignal::None;
      if (event.key.keysym.sym == SDLK_F11) {
        return event.type == SDL_KEYDOWN ? AppSignal::ToggleFullscreen : AppSignal::None;
      }
      if (event.key.keysym.sym == SDLK_F3) {
        return event.type == SDL_KEYDOWN ? AppSignal::ToggleStats : AppSignal::None;
      }
      const Key key = KeyFromSdl(event.key.keysym.sym);
      if (key != Key::Unknown) input.PushKey(key, event.type == SDL_KEYDOWN);
      return AppSignal::None;
    }
    default:
      return AppSignal::None;
  }
}

}  // namespace engine
