#pragma once
// A list of listeners a widget calls (a button's click, a slider's new value). Scene builders
// wire them; game code rewires them with RemoveAllListeners + AddListener.
#include <functional>
#include <vector>

namespace flurry {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  /// Adds a listener; it runs after the ones added before it. Empty functions are ignored.
  void AddListener(Listener fn) {
    if (fn) listeners_.push_back(std::move(fn));
  }
  /// Drops every listener added in code.
  void RemoveAllListeners() { listeners_.clear(); }
  /// Calls every listener in order. A listener may rewire the event: the calls of this round
  /// go to the listeners that were there when it began.
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& fn : copy) fn(args...);
  }
  /// Number of listeners.
  int listenerCount() const { return int(listeners_.size()); }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace flurry
