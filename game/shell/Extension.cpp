#include "game/shell/Extension.h"

#include <utility>

#include "engine/core/Routine.h"

namespace game {
namespace {

// A free function, so the coroutine frame owns copies of its arguments.
engine::Routine DelayAction(float seconds, bool unscaledTime, std::function<void()> action) {
  if (unscaledTime) {
    co_await engine::Wait::Realtime{seconds};
  } else {
    co_await engine::Wait::Seconds{seconds};
  }
  if (action) action();
}

}  // namespace

void Extension::StartDelayAction(engine::Behaviour& behaviour, float seconds, bool unscaledTime,
                                 std::function<void()> action) {
  behaviour.StartRoutine(DelayAction(seconds, unscaledTime, std::move(action)));
}

}  // namespace game
