/*
 * Plays the win sting and, after a video or at once with ads off, pays the bonus coins and
 * withdraws the offer.
 */
#include "items/complete_reward.h"

#include "ads/max_ad_manager.h"
#include "items/reward_steps.h"
#include "platform/log.h"
#include "state/my_player_prefs.h"

namespace flurry {

void Complete_reward::Start() {
  reward_steps::sting(level_complete.get());
}

void Complete_reward::ShowRewardedAd() {
  Ref<Complete_reward> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->Reward_Complete();
  });
}

void Complete_reward::Reward_Complete() {
  reward_steps::granted();
  // The button is hidden before the coins are added, so it is no longer there to be clicked for a
  // second payment.
  doubled();
  MyPlayerPrefs::addCoins(kRewardCoins);
  reward_steps::refreshCoins();
  if (Text* t = completetext.get()) t->text = "1000";
  Log::info("coins are" + std::to_string(MyPlayerPrefs::getCoins()));
}

void Complete_reward::doubled() {
  if (GameObject* b = rewardXbtn.get()) b->SetActive(false);
}

}  // namespace flurry
