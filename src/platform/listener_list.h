#pragma once
// A list of callbacks that game code adds to and removes from, as the design's events expect
// (`+=` / `-=` on a notice). Removing by the id returned from add() stands in for removing by
// delegate identity. A listener may add or remove listeners (itself included) while the list is
// being raised: the ones removed meanwhile are not called, the ones added wait for the next raise.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace flurry {

/// Identifies an added listener; 0 is never handed out.
using ListenerId = std::uint64_t;

template <class... Args>
class ListenerList {
 public:
  using Fn = std::function<void(Args...)>;

  /// Adds a listener; returns the id that removes it.
  ListenerId add(Fn fn) {
    ListenerId id = ++lastId_;
    entries_.push_back({id, std::make_shared<Fn>(std::move(fn))});
    return id;
  }
  /// Removes one listener; a stale id does nothing. Returns whether one was removed.
  bool remove(ListenerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  /// Removes every listener.
  void clear() { entries_.clear(); }
  /// Listeners currently added.
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  /// Calls every listener in the order added.
  void invoke(Args... args) const {
    auto snapshot = entries_;
    for (const Entry& e : snapshot) {
      bool stillThere = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
      if (stillThere && *e.fn) (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Fn> fn;
  };
  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace flurry
