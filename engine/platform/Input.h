#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"

namespace engine {

enum class Key {
  Unknown,
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  W,
  S,
  Space,
  Escape,
  Enter,
  Back,   // the phone's back button, a gamepad's B
  Start,  // a gamepad's start button
  Count
};

enum class PointerPhase { Down, Move, Up };

// One pointer change. Positions are window pixels, origin top-left, y down.
struct PointerEvent {
  int id = 0;  // 0 for the mouse, finger index for touches
  PointerPhase phase = PointerPhase::Down;
  glm::vec2 position{0.0f};
};

// A mouse wheel turn over `position` (window pixels); `steps` > 0 goes on through a list.
struct WheelEvent {
  glm::vec2 position{0.0f};
  float steps = 0.0f;
};

// This frame's input. The platform (or a test, or a script) feeds events between frames; the
// frame's input phase makes them current; readers look during the frame.
class Input : public System {
 public:
  explicit Input(World& world) : System(world) {}

  // Feeding (any time before the frame that should see it).
  void PushPointer(const PointerEvent& e) { queuedPointers_.push_back(e); }
  void PushKey(Key key, bool down) { queuedKeys_.push_back({key, down}); }
  void PushWheel(const WheelEvent& e) { queuedWheels_.push_back(e); }

  // Reading (during the frame).
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  const std::vector<WheelEvent>& wheelEvents() const { return wheelEvents_; }
  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(Key key) const { return released_[Index(key)]; }
  bool IsPointerHeld(int id) const;
  glm::vec2 PointerPosition(int id) const;  // last known position

  // The key changes that became current this frame, in the order they were fed.
  struct KeyChange {
    Key key;
    bool down;
  };
  const std::vector<KeyChange>& keyChanges() const { return keyChanges_; }

  void OnInput() override;

 private:
  struct Held {
    int id;
    glm::vec2 position;
  };
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  std::vector<PointerEvent> queuedPointers_;
  std::vector<KeyChange> queuedKeys_;
  std::vector<KeyChange> keyChanges_;
  std::vector<PointerEvent> pointerEvents_;
  std::vector<WheelEvent> queuedWheels_;
  std::vector<WheelEvent> wheelEvents_;
  std::vector<Held> heldPointers_;
  std::map<int, glm::vec2> lastPositions_;
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
  std::array<bool, static_cast<size_t>(Key::Count)> released_{};
};

}  // namespace engine
