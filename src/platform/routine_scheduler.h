#pragma once
// Runs the started routines of every component (see platform/routine.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"

namespace flurry {

namespace detail {
struct RoutineEntry {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::shared_ptr<Anchor> ownerAnchor;
  Routine top;
  std::coroutine_handle<> leaf;  // the innermost running step (a nested routine or top)
  Wait wait;
  bool cancelled = false;
  bool running = false;
};
}  // namespace detail

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  /// Starts `r` for `owner`: it runs at once up to its first wait.
  RoutineHandle start(Component* owner, Routine r);
  void stop(Component* owner, RoutineHandle h);
  void stopAll(Component* owner);
  /// Resumes every routine whose wait is over (once a frame, after Update).
  void tick();
  /// Frees the frames of cancelled routines (never while one of them runs).
  void collect();
  /// Routines alive now.
  size_t count() const { return entries_.size(); }

 private:
  bool ready(const detail::RoutineEntry& e) const;
  void resume(detail::RoutineEntry& e);
  std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
  std::uint64_t nextId_ = 0;
  int depth_ = 0;  // >0 while a routine runs
};

}  // namespace flurry
