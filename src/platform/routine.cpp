/*
 * Drives coroutines as entries in one list: start runs a routine to its first wait, and tick
 * resumes those whose wait is over. A wait function builds an awaiter, and suspending on it moves
 * the wait into the entry. Nested routines share the entry of the routine that started them, and
 * its leaf names the innermost handle to resume. Stopping or finishing only marks an entry;
 * collect frees the frames once no routine is running.
 */
#include "platform/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/log.h"
#include "platform/routine_scheduler.h"
#include "platform/time.h"

namespace flurry {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // Returning the continuation resumes the awaiting routine at once, so the end of a nested
  // routine costs no frame. A top routine has none and hands control back to the scheduler.
  if (p.continuation) {
    if (p.entry) p.entry->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  Log::error("a routine threw; the game never throws, so this is a bug");
  std::terminate();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = h_.promise();
  child.continuation = parent;
  child.entry = parent.promise().entry;
  if (child.entry) child.entry->leaf = h_;
  return h_;
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
  if (RoutineEntry* e = h.promise().entry) e->wait = std::move(wait);
}

detail::WaitAwaiter seconds(float s) {
  detail::WaitAwaiter a;
  a.wait.kind = detail::WaitKind::Scaled;
  // The deadline is fixed by this call, not by the co_await: called at time 10, seconds(1.5) ends
  // at the first check at 11.5 or later.
  a.wait.resumeAt = Time::time + double(s);
  return a;
}

detail::WaitAwaiter realtime(float s) {
  detail::WaitAwaiter a;
  a.wait.kind = detail::WaitKind::Real;
  a.wait.resumeAt = Time::unscaledTime + double(s);
  return a;
}

detail::WaitAwaiter nextFrame() {
  detail::WaitAwaiter a;
  a.wait.kind = detail::WaitKind::NextFrame;
  return a;
}

detail::WaitAwaiter until(std::function<bool()> pred) {
  detail::WaitAwaiter a;
  a.wait.kind = detail::WaitKind::Until;
  a.wait.predicate = std::move(pred);
  return a;
}

// ---- scheduler ------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  // Frames go before the components they point at.
  entries_.clear();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine r) {
  auto e = std::make_unique<detail::RoutineEntry>();
  e->id = ++nextId_;
  e->owner = owner;
  e->ownerAnchor = owner->anchor();
  e->top = std::move(r);
  // Must be set before the first resume, because waits are recorded through it. The entry lives on
  // the heap, so the pointer survives growth of entries_.
  e->top.handle().promise().entry = e.get();
  e->leaf = e->top.handle();
  detail::RoutineEntry* raw = e.get();
  entries_.push_back(std::move(e));
  ++owner->routineCount_;
  RoutineHandle h{raw->id};
  resume(*raw);
  return h;
}

void RoutineScheduler::stop(Component* owner, RoutineHandle h) {
  for (auto& e : entries_)
    if (e->id == h.id && e->owner == owner && !e->cancelled) {
      // A routine may stop itself, so its frame is only marked here and freed by a later collect.
      e->cancelled = true;
      --owner->routineCount_;
    }
  if (depth_ == 0) collect();
}

void RoutineScheduler::stopAll(Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner && !e->cancelled) {
      e->cancelled = true;
      --owner->routineCount_;
    }
  if (depth_ == 0) collect();
}

bool RoutineScheduler::ready(const detail::RoutineEntry& e) const {
  switch (e.wait.kind) {
    case detail::WaitKind::NextFrame: return true;
    case detail::WaitKind::Scaled: return Time::time >= e.wait.resumeAt;
    case detail::WaitKind::Real: return Time::unscaledTime >= e.wait.resumeAt;
    case detail::WaitKind::Until: return !e.wait.predicate || e.wait.predicate();
  }
  return true;
}

void RoutineScheduler::resume(detail::RoutineEntry& e) {
  if (e.cancelled || !e.ownerAnchor->target) return;
  ++depth_;
  e.running = true;
  // Cleared before the resume, since the routine stores its next wait during it; clearing
  // afterwards would lose that wait.
  e.wait = {};
  e.leaf.resume();
  e.running = false;
  --depth_;
  // A routine stopped while it ran has already been counted off, so the cancelled test keeps
  // routineCount_ from dropping twice.
  if (e.top.done() && !e.cancelled) {
    e.cancelled = true;
    --e.owner->routineCount_;
  }
}

void RoutineScheduler::tick() {
  size_t n = entries_.size();  // routines started during this pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry& e = *entries_[i];
    if (e.cancelled || e.running) continue;
    if (ready(e)) resume(e);
  }
  collect();
}

void RoutineScheduler::collect() {
  if (depth_ > 0) return;
  if (std::none_of(entries_.begin(), entries_.end(), [](auto& e) { return e->cancelled; })) return;
  std::vector<std::unique_ptr<detail::RoutineEntry>> keep;
  std::vector<std::unique_ptr<detail::RoutineEntry>> drop;
  keep.reserve(entries_.size());
  for (auto& e : entries_) (e->cancelled ? drop : keep).push_back(std::move(e));
  entries_ = std::move(keep);
  // Destroying frames can run destructors of locals; entries_ is consistent by then.
  drop.clear();
}

}  // namespace flurry
