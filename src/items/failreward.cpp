/*
 * Picks the failed panel's look on each showing and turns the rewarded offer into a skip to the
 * next level.
 */
#include "items/failreward.h"

#include "ads/max_ad_manager.h"
#include "flow/ui.h"
#include "items/reward_steps.h"
#include "platform/prefs.h"
#include "race/race_context.h"
#include "state/my_player_prefs.h"

namespace flurry {

void failreward::OnEnable() {
  reward_steps::sting(level_fail.get());
  // A missing entry reads as 0, so a new player gets the tutorial look.
  const bool tutorialDone = PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0) != 0;
  if (GameObject* t = tutorialObject.get()) t->SetActive(!tutorialDone);
  if (GameObject* n = noTutorialObject.get()) n->SetActive(tutorialDone);
}

void failreward::ShowRewardedAd() {
  Ref<failreward> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->Reward_Complete();
  });
}

void failreward::Reward_Complete() {
  reward_steps::granted();
  // Released before nextlevel, so the race's holds are no longer in force when the next level is
  // asked for.
  if (RaceContext* race = RaceContext::current()) race->releaseHolds();
  if (ui* u = ui::instance.get()) u->nextlevel();
}

}  // namespace flurry
