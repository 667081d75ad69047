#pragma once
// The briefcase's panel: a video (or, with ads off, nothing) for a bonus of coins. The game
// holds still while it is open, however it closes.
#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class RewardPanelScript final : public Component {
 public:
  /// The video offer.
  Ref<GameObject> watchVideoAdBtn;
  /// Shown once the bonus is paid.
  Ref<GameObject> ClaimBtn;
  /// The bonus, coins.
  int currentReward = 500;
  /// The briefcase that opened the panel.
  Ref<GameObject> currentBriefCase;

  /// Holds the game (the reward panel's reason) and lets go of the stick.
  void OnEnable() override;
  /// Lets the game go again.
  void OnDisable() override;
  /// The video button: the bonus behind a video, or at once with ads off.
  void OnPressGetRewardBtn();
  /// The bonus: coins, the label, the claim button in place of the video.
  void AfterWatchVideo();
  /// Closes the panel and gives the player the controls back.
  void OnPressBackBtn();
  /// Takes the bonus home: the briefcase is emptied for this visit and the panel closes.
  void OnPressClaimBtn();
};

}  // namespace flurry
