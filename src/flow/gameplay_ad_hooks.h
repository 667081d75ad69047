#pragma once
// What the race's screens need from the gameplay ad timer (its countdown switch and its
// ad-loading curtain). The timer points these at itself when it is made and clears them when it
// goes; a hook left empty makes its step a no-op, as a missing timer should.
#include <functional>

namespace flurry {

struct GameplayAdHooks {
  /// Switches the gameplay ad timer's countdown (its isTimerRunning).
  static inline std::function<void(bool running)> setTimerRunning;
  /// Shows the gameplay ad timer's ad-loading panel (the interstitial curtain).
  static inline std::function<void()> showAdLoadingPanel;

  /// Empties both hooks (between scenes and tests).
  static void clear() {
    setTimerRunning = nullptr;
    showAdLoadingPanel = nullptr;
  }
};

}  // namespace flurry
