#pragma once
// What the race's screens need from the gameplay ad timer (its countdown switch, its race-on
// flag and its ad-loading curtain). The timer points these at itself when it is made and clears them when it
// goes; a hook left empty makes its step a no-op, as a missing timer should.
#include <functional>

namespace flurry {

struct GameplayAdHooks {
  /// Switches the gameplay ad timer's countdown (its isTimerRunning).
  static inline std::function<void(bool running)> setTimerRunning;
  /// Shows the gameplay ad timer's ad-loading panel (the interstitial curtain).
  static inline std::function<void()> showAdLoadingPanel;
  /// Sets the gameplay ad timer's gameStartedShowInter (a race is on).
  static inline std::function<void(bool on)> setGameStarted;

  /// Empties both hooks (between scenes and tests).
  static void clear() {
    setTimerRunning = nullptr;
    showAdLoadingPanel = nullptr;
    setGameStarted = nullptr;
  }
};

}  // namespace flurry
