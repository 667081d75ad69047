#include "items/rewardcoins.h"

#include "ads/max_ad_manager.h"
#include "items/reward_steps.h"
#include "state/my_player_prefs.h"

namespace flurry {

void rewardcoins::ShowRewardedAd() {
  Ref<rewardcoins> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->Reward_Complete();
  });
}

void rewardcoins::Reward_Complete() {
  reward_steps::granted();
  MyPlayerPrefs::addCoins(kCoins);
  // After addCoins, so the counters are refreshed against the new balance.
  reward_steps::refreshCoins();
  if (onRewardedComplete) onRewardedComplete();
}

}  // namespace flurry
