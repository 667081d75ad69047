/*
 * Runs the lobby: it fills the coin label, sizes the pile of money, shows one shop, and then shows
 * interstitials on a timer until the player leaves for the race. Awake publishes the instance,
 * OnEnable prepares the scene and Start begins the timer routine. RestartLobby and Home are the
 * ways out; both test and set leaving_, so repeated presses start one scene load.
 */
#include "lobby/shop_manager.h"

#include <algorithm>

#include "ads/max_ad_manager.h"
#include "lobby/drop_money_script.h"
#include "lobby/level_reward_handler_script.h"
#include "lobby/money_to_spawn.h"
#include "lobby/player_shop_handler.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// Whether the lobby puts a curtain up around an interstitial: only when ads are served.
bool curtain() { return MaxAdManager::adsServed(); }
}  // namespace

void ShopManager::Awake() { instance = this; }

void ShopManager::OnEnable() {
  UpdateCoins();
  if (MoneyToSpawn* spawner = moneySpawner.get()) {
    LevelRewardHandlerScript* reward = LevelRewardHandlerScript::instance.get();
    // One piece per 100 coins, rounded down: a reward of 750 lays out 7 pieces, and one below 100
    // lays out none.
    spawner->poolSize = reward ? std::max(0, reward->thisLevelReward / 100) : kDefaultPoolSize;
  }
  const int stored = MyPlayerPrefs::getShops();
  currentShopIndex = stored;
  if (stored < 0 || stored >= int(totalShops.size())) {
    currentShopIndex = 0;
    Log::error("lobby: stored shop " + std::to_string(stored) + " is not among the " + std::to_string(totalShops.size()) +
               " shops; showing shop 0");
  }
  for (int i = 0; i < int(totalShops.size()); ++i) show(totalShops[size_t(i)], i == currentShopIndex);
}

void ShopManager::Start() {
  // Set before the routine starts, because its first wait already reads adTime. Without an ad
  // manager the header's default stays.
  if (MaxAdManager::Instance)
    adTime = MaxAdManager::Instance->disableAllAds36 ? 2000.0f : float(MaxAdManager::adIntervalSeconds(kDefaultAdSeconds));
  startRoutine(interstitials());
  // A player with no coins, or at a shop already paid off, would otherwise have no way on.
  if (!canPayAnywhere()) showRunButton();
}

void ShopManager::UpdateCoins() {
  int coins = MyPlayerPrefs::getCoins();
  if (coins < 0) {
    coins = 0;
    // A negative balance is corrected in the stored value too, so later readers of the coins see 0
    // as well.
    MyPlayerPrefs::setCoins(0);
  }
  if (cashText) cashText->text = std::to_string(coins);
}

PlayerShopHandler* ShopManager::activeShop() const {
  if (currentShopIndex < 0 || currentShopIndex >= int(totalShops.size())) return nullptr;
  GameObject* s = totalShops[size_t(currentShopIndex)].get();
  return s ? s->GetComponent<PlayerShopHandler>() : nullptr;
}

bool ShopManager::canPayAnywhere() const {
  PlayerShopHandler* shop = activeShop();
  return MyPlayerPrefs::getCoins() > 0 && shop && shop->openDropPoint();
}

void ShopManager::showRunButton() { show(runBtn, true); }

Routine ShopManager::interstitials() {
  for (;;) {
    // adTime is read anew on each round. At the default of 45 seconds a full round takes 45.7,
    // counting the two short waits around the ad.
    co_await seconds(adTime);
    if (curtain()) show(DummyloadingPanel, true);
    co_await seconds(0.5f);
    // The ad service asks the device whether it is online before it shows anything.
    if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowGamePlayInterstitial();
    co_await seconds(0.2f);
    if (curtain()) show(DummyloadingPanel, false);
  }
}

void ShopManager::RestartLobby() {
  if (leaving_) return;
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!ads || !ads->showLobbyInterstitial) {
    leaving_ = true;
    SceneManager::LoadScene(kGamePlayScene);
    return;
  }
  // leaving_ must still be false here: Home sets it itself and returns at once when it finds it
  // set.
  Home();
}

void ShopManager::Home() {
  if (leaving_) return;
  leaving_ = true;
  show(loadingPanel, true);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowGamePlayInterstitial();
  startRoutine(leave());
}

Routine ShopManager::leave() {
  // The race loads 1.5 seconds after Home, whatever became of the interstitial.
  co_await seconds(1.0f);
  co_await seconds(0.5f);
  if (curtain()) show(DummyloadingPanel, false);
  SceneManager::LoadScene(kGamePlayScene);
}

}  // namespace flurry
