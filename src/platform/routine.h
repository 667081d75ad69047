#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Foo::stand() {
//     co_await seconds(1.2f);   // scaled time: frozen at time scale 0
//     co_await realtime(1.0f);  // unscaled frame time: goes on through a freeze
//     co_await nextFrame();
//     co_await until([&] { return ready; });
//     co_await other();         // runs another routine to its end
//   }
//   startRoutine(stand());
//
// Waits are checked once per frame after Update, in the order routines were started. A wait of
// zero or less still lasts until the next frame's check.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace flurry {

namespace detail {
struct RoutineEntry;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineEntry* entry = nullptr;   // the started routine this frame runs under
    std::coroutine_handle<> continuation;    // the routine awaiting this one, if nested
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a routine inside another runs it as a nested step of the same started routine.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
enum class WaitKind { NextFrame, Scaled, Real, Until };
struct Wait {
  WaitKind kind = WaitKind::NextFrame;
  double resumeAt = 0;  // in Time::time (Scaled) or Time::unscaledTime (Real)
  std::function<bool()> predicate;
};
/// A suspension point: tells the running routine what it waits for.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `s` seconds of scaled game time.
detail::WaitAwaiter seconds(float s);
/// Waits `s` seconds of unscaled frame time (runs through a time-scale freeze).
detail::WaitAwaiter realtime(float s);
/// Waits until the next frame.
detail::WaitAwaiter nextFrame();
/// Waits until `pred` is true, tested once a frame (the first test is next frame).
detail::WaitAwaiter until(std::function<bool()> pred);

}  // namespace flurry
