/*
 * Holds time while the briefcase panel is open and leads the player from the video button to the
 * coins. AfterWatchVideo pays and swaps the buttons, so claiming adds no coins: it hides the
 * briefcase and closes the panel. Both exits go through OnPressBackBtn, which resets the buttons
 * for the next opening.
 */
#include "lobby/reward_panel_script.h"

#include "ads/max_ad_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "lobby/shop_manager.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/toast.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void RewardPanelScript::OnEnable() {
  Time::hold(Hold::RewardPanel);
  // The stick lives on the player's canvas: hidden, it lets go, so nobody walks on behind the panel.
  if (ShopManager* shop = ShopManager::instance.get()) show(shop->PlayerCanvas, false);
}

void RewardPanelScript::OnDisable() {
  if (Time::isHeld(Hold::RewardPanel)) Time::release(Hold::RewardPanel);
}

void RewardPanelScript::OnPressGetRewardBtn() {
  // The callback may run after the panel is destroyed; the reference then comes back null and
  // nothing is paid.
  Ref<RewardPanelScript> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (RewardPanelScript* p = self.get()) p->AfterWatchVideo();
  });
}

void RewardPanelScript::AfterWatchVideo() {
  if (DemoToast* t = DemoToast::instance.get()) t->ShowToastMessage(GameManager::kRewardGranted);
  else Toast::show(GameManager::kRewardGranted);
  // The coins are added before UpdateCoins runs, so the label can show the new balance.
  MyPlayerPrefs::addCoins(currentReward);
  Log::info("briefcase: coins are " + std::to_string(MyPlayerPrefs::getCoins()));
  if (ShopManager* shop = ShopManager::instance.get()) shop->UpdateCoins();
  show(watchVideoAdBtn, false);
  show(ClaimBtn, true);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
}

void RewardPanelScript::OnPressBackBtn() {
  show(watchVideoAdBtn, true);
  show(ClaimBtn, false);
  ShopManager* shop = ShopManager::instance.get();
  if (shop) show(shop->PlayerCanvas, true);
  if (shop) shop->UpdateCoins();
  // Hiding the panel also leads to OnDisable, which releases the hold on time.
  gameObject()->SetActive(false);
}

void RewardPanelScript::OnPressClaimBtn() {
  show(currentBriefCase, false);
  OnPressBackBtn();
}

}  // namespace flurry
