#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

struct Extension {
  // Runs `action` once after `seconds` (real time when `unscaledTime`, else game time, which a
  // time scale of 0 holds). The wait is a routine of `behaviour`: deactivating or destroying its
  // object first cancels the action.
  static void StartDelayAction(engine::Behaviour& behaviour, float seconds, bool unscaledTime,
                               std::function<void()> action);
};

}  // namespace game
