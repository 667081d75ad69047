/*
 * Pays coinsToGive after a video, through the hub when there is one and otherwise straight into
 * the stored coins, so a grant takes one route and is not paid twice.
 */
#include "items/free_coins_ad_reward.h"

#include "ads/max_ad_manager.h"
#include "flow/game_manager.h"
#include "items/reward_steps.h"
#include "state/my_player_prefs.h"

namespace flurry {

void FreeCoinsAdReward::adButtonClicked() {
  Ref<FreeCoinsAdReward> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->giveReward();
  });
}

void FreeCoinsAdReward::giveReward() {
  reward_steps::granted();
  if (GameManager* hub = GameManager::instance.get()) {
    hub->giveFreeCoinsReward(coinsToGive);
  } else {
    MyPlayerPrefs::addCoins(coinsToGive);
    reward_steps::refreshCoins();
  }
}

}  // namespace flurry
