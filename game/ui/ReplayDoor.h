#pragma once

#include <functional>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

namespace game {

// The lose panel's way into the death replay, which lives in a room above the UI: that room
// registers the door, and without one the lose panel offers no replay.
struct ReplayDoor {
  // Whether the current level's run ended in a death that can be replayed.
  std::function<bool(engine::World&)> available;
  // Opens the replay over `covered` (the lose panel); nothing while one is open.
  std::function<void(engine::World&, engine::SceneObject& covered)> open;

  static void Set(ReplayDoor door) { Registered() = std::move(door); }
  static bool Available(engine::World& world) {
    const ReplayDoor& door = Registered();
    return door.available && door.available(world);
  }
  static void Open(engine::World& world, engine::SceneObject& covered) {
    const ReplayDoor& door = Registered();
    if (door.open) door.open(world, covered);
  }

 private:
  static ReplayDoor& Registered();
};

inline ReplayDoor& ReplayDoor::Registered() {
  static engine::WorldLocal<ReplayDoor> door;
  return door.get();
}

}  // namespace game
