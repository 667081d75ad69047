#pragma once
// The Gold Rush scene's screens: the HUD (battery count, the monster run's clock and its bar, the
// pause button), the joystick, and the pause, path-built, reward, yard-done and time-out panels,
// each wired to the run manager. Buttons scripts can press: "GoldPauseButton", "ResumeButton",
// "GoldHomeButton", "DoubleRewardButton", "NoThanksButton", "TimeOutDoubleButton",
// "TimeOutExitButton", "YardDoneExitButton".
#include "platform/joystick.h"

namespace flurry {

class GoldRushManager;

/// Builds the screens under a new canvas and points `m`'s panel and HUD fields at them; returns
/// the joystick.
Joystick* buildGoldRushUi(GoldRushManager* m);

}  // namespace flurry
