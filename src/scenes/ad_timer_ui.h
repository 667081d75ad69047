#pragma once
// The race scene's gameplay ad timer and its screens: the "Ad in N" warning with its ring, the
// reward panel (AdBallButton, AdCoinsButton, RemoveAdTimerButton, AdNoThanksButton) and the
// ad-loading curtain.
namespace flurry {
class inGameAd;
namespace scenes {
/// Builds the timer on its own object and its screens on their own canvases (above the race's).
inGameAd* buildGameplayAdTimer();
}  // namespace scenes
}  // namespace flurry
