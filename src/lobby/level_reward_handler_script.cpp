/*
 * Keeps a single handler alive across scene loads and lets each victory overwrite the reward and
 * level stored on it.
 */
#include "lobby/level_reward_handler_script.h"

#include "lobby/shop_manager.h"
#include "platform/object.h"

namespace flurry {

void LevelRewardHandlerScript::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  SceneManager::DontDestroyOnLoad(gameObject());
}

void LevelRewardHandlerScript::Start() {
  if (ShopManager* shop = ShopManager::instance.get()) shop->UpdateCoins();
}

void LevelRewardHandlerScript::recordWin(int reward, int levelIndex) {
  if (!instance) GameObject::create("LevelRewardHandler")->AddComponent<LevelRewardHandlerScript>();
  // It is Awake that fills instance, so it is read again here; if it is still empty, nothing is
  // recorded.
  if (LevelRewardHandlerScript* h = instance.get()) {
    h->thisLevelReward = reward;
    h->currentLevelIndex = levelIndex;
  }
}

}  // namespace flurry
