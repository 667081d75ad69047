#pragma once
// The gameplay ad timer and its screens: the "Ad in N" warning with its ring, the reward panel
// and the ad-loading curtain ("InGameAdLoadingPanel"). The race's panel offers AdBallButton and
// AdCoinsButton, the Gold Rush one AdGoldButton (the showing reward bar); both offer
// RemoveAdTimerButton and AdNoThanksButton.
namespace flurry {
class inGameAd;
namespace scenes {
/// Which rewards the timer's panel offers.
enum class AdTimerPanel { Race, GoldRush };
/// Builds the timer on its own object and its screens on their own canvases (above the scene's).
inGameAd* buildGameplayAdTimer(AdTimerPanel kind = AdTimerPanel::Race);
}  // namespace scenes
}  // namespace flurry
