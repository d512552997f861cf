/*
 * Turns the events queued since the last input phase into this frame's state. Each queue is
 * swapped with its current list and then cleared, so an event is current for one frame, while held
 * keys and last positions carry over.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

void Input::OnInput() {
  pressed_.fill(false);
  released_.fill(false);
  for (const KeyChange& change : queuedKeys_) {
    const size_t i = Index(change.key);
    // Edges come from changes of held state, so a repeated "down" is no new press. Down and up in
    // one frame set both pressed and released, and the key ends not held.
    if (change.down && !held_[i]) pressed_[i] = true;
    if (!change.down && held_[i]) released_[i] = true;
    held_[i] = change.down;
  }
  keyChanges_.swap(queuedKeys_);
  queuedKeys_.clear();

  wheelEvents_.swap(queuedWheels_);
  queuedWheels_.clear();
  pointerEvents_.swap(queuedPointers_);
  queuedPointers_.clear();
  for (const PointerEvent& e : pointerEvents_) {
    auto it = std::find_if(heldPointers_.begin(), heldPointers_.end(),
                           [&](const Held& h) { return h.id == e.id; });
    if (e.phase == PointerPhase::Up) {
      if (it != heldPointers_.end()) heldPointers_.erase(it);
    } else if (it == heldPointers_.end()) {
      heldPointers_.push_back({e.id, e.position});
    } else {
      it->position = e.position;
    }
    lastPositions_[e.id] = e.position;
  }
}

bool Input::IsPointerHeld(int id) const {
  return std::any_of(heldPointers_.begin(), heldPointers_.end(),
                     [&](const Held& h) { return h.id == id; });
}

glm::vec2 Input::PointerPosition(int id) const {
  const auto it = lastPositions_.find(id);
  return it == lastPositions_.end() ? glm::vec2(0.0f) : it->second;
}

}  // namespace engine
