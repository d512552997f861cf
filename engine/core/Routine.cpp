/*
 * Drives coroutines by polling. A co_await records in the promise what it waits for; Tick later
 * checks that record against the Time clocks and resumes the body once it is due. An awaited
 * routine becomes a child of the awaiting one: ticks pass down to the innermost child, and a
 * finished child is destroyed before its parent goes on. An exception from a body or predicate is
 * logged and ends only that routine, so a waiting parent continues.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

using Kind = WaitState::Kind;

std::suspend_always Routine::promise_type::await_transform(Wait::Seconds w) {
  wait = {Kind::GameTime, Time::time + w.seconds, Time::frameCount, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Wait::Realtime w) {
  wait = {Kind::RealTime, Time::unscaledTime + w.seconds, Time::frameCount, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Wait::NextFrame) {
  wait = {Kind::NextFrame, 0.0, Time::frameCount, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Wait::EndOfFrame) {
  wait = {Kind::EndOfFrame, 0.0, Time::frameCount, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Wait::Until w) {
  wait = {Kind::Until, 0.0, Time::frameCount, std::move(w.predicate)};
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{this, child.release()};
}

bool Routine::promise_type::ChildAwaiter::await_ready() {
  // The awaited routine starts at once, like a routine started from outside.
  Handle h = std::exchange(child, {});
  if (!h) return true;
  // A child that finishes without waiting never suspends its parent.
  if (Resume(h)) {
    h.destroy();
    return true;
  }
  // The parent's promise owns the child from here, so destroying a suspended parent destroys the
  // whole chain.
  self->child = h;
  self->wait = {Kind::Child, 0.0, Time::frameCount, {}};
  return false;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Due(const WaitState& wait, bool endOfFrame) {
  switch (wait.kind) {
    case Kind::None:
      return !endOfFrame;
    case Kind::EndOfFrame:
      return endOfFrame;
    case Kind::NextFrame:
      return !endOfFrame && Time::frameCount > wait.frame;
    // The frame must have advanced too: a wait of 0 seconds begun in frame 10 resumes in frame 11
    // at the earliest. The 1e-9 lets a clock that is a rounding error short count as due.
    case Kind::GameTime:
      return !endOfFrame && Time::frameCount > wait.frame && Time::time >= wait.until - 1e-9;
    case Kind::RealTime:
      return !endOfFrame && Time::frameCount > wait.frame &&
             Time::unscaledTime >= wait.until - 1e-9;
    // No frame check here, so a predicate may end the wait in the frame it began; an empty one is
    // due at once.
    case Kind::Until:
      return !endOfFrame && (!wait.predicate || wait.predicate());
    case Kind::Child:
      return false;
  }
  return false;
}

bool Routine::Resume(Handle h) {
  // Cleared before resuming, because the body records its next wait while it runs.
  h.promise().wait = {};
  h.resume();
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Exception("unknown exception in a routine");
    }
    return true;
  }
  return h.done();
}

bool Routine::TickHandle(Handle h, bool endOfFrame) {
  promise_type& p = h.promise();
  if (p.wait.kind == Kind::Child) {
    if (!TickHandle(p.child, endOfFrame)) return false;
    // The handle is emptied before the parent resumes, since its body may await another routine at
    // once and store that handle here.
    p.child.destroy();
    p.child = {};
    return Resume(h);
  }
  bool due = false;
  try {
    due = Due(p.wait, endOfFrame);
  } catch (const std::exception& e) {
    // A wait predicate that throws ends its routine, like a throw in the body.
    Log::Exception(e);
    return true;
  } catch (...) {
    Log::Exception("unknown exception in a routine's wait");
    return true;
  }
  if (!due) return false;
  return Resume(h);
}

bool Routine::Tick(bool endOfFrame) {
  if (!handle_ || handle_.done()) return true;
  return TickHandle(handle_, endOfFrame);
}

}  // namespace engine
