#pragma once
// The level-complete panel's coins: the win sting as it first shows, the coin text, and the
// double offer's button, hidden once the win screen's one doubler (CharacterUnlock) has paid.
// Its own +500 doubling is kept for a screen that has no character meter; the win screen
// binds it to nothing, so one win is doubled once.
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

class Complete_reward : public Component {
 public:
  static constexpr int kRewardCoins = 500;
  Ref<AudioSource> level_complete;
  Ref<Text> completetext;
  Ref<GameObject> rewardXbtn;

  /// The offer: a video, or at once with ads off.
  void ShowRewardedAd();
  /// +500 coins, "1000", the offer hidden.
  void Reward_Complete();
  /// The win screen's doubler paid: the offer goes.
  void doubled();
  /// Plays the sting.
  void Start() override;
};

}  // namespace flurry
