#pragma once

// Timed routines on C++20 coroutines. This is the one header that knows about <coroutine>;
// game code writes `kv::Routine Foo() { ...; co_await kv::WaitSeconds{2}; ... }` and starts it
// with Behaviour::startRoutine.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace kv {

class Behaviour;

enum class WaitKind : std::uint8_t {
  None,
  NextFrame,    // resumes in the next frame's routine pass
  Seconds,      // scaled game time
  RealSeconds,  // unscaled real time
  FixedStep,    // after the next physics step's fixed updates
  EndOfFrame,   // after the frame has been drawn
  Routine,      // until another routine has finished
};

// Identifies a started routine; reads as not running once it has ended.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    // Coroutine frames come from a recycling pool: starting routines in steady play does not
    // touch the heap once the pool has warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);

    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;
    RoutineHandle waitingOn;
    std::uint64_t suspendedFrame = 0;
    RoutineHandle self;
    std::exception_ptr failure;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // `co_await Other()` inside a routine runs Other as a routine of the same behaviour and
  // waits until it has finished.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{release()}; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {
// Marks the suspending routine as waiting; implemented by the scheduler.
void suspendOn(Routine::Handle routine, WaitKind kind, double seconds, RoutineHandle other);
bool isRunning(RoutineHandle routine);
}  // namespace detail

template <WaitKind Kind>
struct BasicWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const { detail::suspendOn(routine, Kind, 0.0, {}); }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: continue in the next frame.
using NextFrame = BasicWait<WaitKind::NextFrame>;
// co_await NextFixedStep{}: continue after the next physics step's fixed updates.
using NextFixedStep = BasicWait<WaitKind::FixedStep>;
// co_await EndOfFrame{}: continue once this frame has been drawn.
using EndOfFrame = BasicWait<WaitKind::EndOfFrame>;

// co_await WaitSeconds{2}: scaled game time, so a time scale of 0 holds it.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const {
    detail::suspendOn(routine, WaitKind::Seconds, seconds, {});
  }
  void await_resume() const noexcept {}
};

// co_await WaitRealSeconds{2}: real time, unaffected by the time scale.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const {
    detail::suspendOn(routine, WaitKind::RealSeconds, seconds, {});
  }
  void await_resume() const noexcept {}
};

// co_await WaitRoutine{handle}: until that routine has ended (at once if it already has).
struct WaitRoutine {
  RoutineHandle routine;
  bool await_ready() const { return !detail::isRunning(routine); }
  void await_suspend(Routine::Handle self) const {
    detail::suspendOn(self, WaitKind::Routine, 0.0, routine);
  }
  void await_resume() const noexcept {}
};

}  // namespace kv
