#include "items/unlock_item_watch_ad.h"

#include "ads/max_ad_manager.h"
#include "items/player_menu_manager.h"
#include "items/reward_steps.h"

namespace flurry {

void UnlockItemWatchAd::adButtonClicked() {
  Ref<UnlockItemWatchAd> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->giveReward();
  });
}

void UnlockItemWatchAd::giveReward() {
  // Permission only, not granted(), so no toast is shown from here.
  reward_steps::allowNextAd();
  if (PlayerMenuManager* shop = PlayerMenuManager::instance.get()) shop->unlockAdWatched();
}

}  // namespace flurry
