#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/Input.h"

union SDL_Event;

namespace engine {

// What an SDL event means to the app loop besides input.
enum class AppSignal { None, Quit, Pause, Resume, Resize, ToggleFullscreen, ToggleStats };

// Turns SDL events into Input events: the mouse is pointer 0, each finger gets the lowest free
// id from 1 up, positions become drawable pixels (origin top-left), and keys map to Key.
// Mouse events SDL makes up from touches are dropped so a finger is not seen twice.
class SdlInputBridge {
 public:
  // `windowSize` is in window coordinates, `drawableSize` in pixels (they differ on high-DPI).
  void SetSizes(const glm::vec2& windowSize, const glm::vec2& drawableSize);
  AppSignal Handle(const SDL_Event& event, Input& input);

  static Key KeyFromSdl(int32_t keycode);
  // D-pad as the arrow keys, A as Space (a tap), B as back, start as Start.
  static Key KeyFromPadButton(int button);

  // The left stick presses an arrow key past kStickPress and lets it go below kStickRelease, so
  // one push is one swipe.
  static constexpr int kStickPress = 16000;
  static constexpr int kStickRelease = 8000;

 private:
  int FingerId(int64_t finger, bool allocate);
  void ReleaseFinger(int64_t finger);
  void Stick(int axis, int value, Input& input);

  glm::vec2 windowSize_{1.0f};
  glm::vec2 drawableSize_{1.0f};
  std::vector<int64_t> fingers_;  // slot i holds pointer id i + 1; -1 when free
  bool mouseDown_ = false;
  int stick_[2] = {0, 0};  // left stick x, y: -1, 0 or 1
};

}  // namespace engine
