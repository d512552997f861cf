#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct WaitState {
  enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double until = 0.0;  // clock value for GameTime / RealTime
  long frame = 0;      // frame the wait began in
  std::function<bool()> predicate;
};

// Waits a routine can co_await.
namespace Wait {
struct Seconds {
  float seconds;  // game time: follows the time scale, so scale 0 holds it
};
struct Realtime {
  float seconds;  // real time: ignores the time scale
};
struct NextFrame {};
struct EndOfFrame {};
struct Until {
  std::function<bool()> predicate;
};
}  // namespace Wait

// A resumable routine (C++20 coroutine) owned by a behaviour. Write member functions returning
// Routine and start them with Behaviour::StartRoutine. A routine may co_await another Routine,
// which runs inside it. Lambdas with captures must not be coroutines (the capture dies first).
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitState wait;
    Handle child;  // routine being awaited
    std::exception_ptr error;

    ~promise_type() {
      if (child) child.destroy();
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(Wait::Seconds w);
    std::suspend_always await_transform(Wait::Realtime w);
    std::suspend_always await_transform(Wait::NextFrame);
    std::suspend_always await_transform(Wait::EndOfFrame);
    std::suspend_always await_transform(Wait::Until w);

    struct ChildAwaiter {
      promise_type* self;
      Handle child;
      bool await_ready();
      void await_suspend(Handle) {}
      void await_resume() {}
    };
    ChildAwaiter await_transform(Routine&& child);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Runs the routine until it next waits on something not yet due. `endOfFrame` is true in the
  // end-of-frame pass. Returns true once the routine has finished. Exceptions are logged.
  bool Tick(bool endOfFrame);
  // Runs the body from its start up to its first wait. Returns true if it finished already.
  bool Begin() { return !handle_ || Resume(handle_); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  static bool TickHandle(Handle h, bool endOfFrame);
  static bool Resume(Handle h);  // true when finished
  static bool Due(const WaitState& wait, bool endOfFrame);

  Handle handle_;
};

}  // namespace engine
