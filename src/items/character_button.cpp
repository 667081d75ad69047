/*
 * Sets up one character's button and carries out its press. init picks one of three click actions
 * from the lock state and the kind of price: select, buy with coins or watch a video. The actions
 * leave the work to the live PlayerMenuManager, and setPlayer(val) comes first because the calls
 * after it are not told which character is meant.
 */
#include "items/character_button.h"

#include "ads/max_ad_manager.h"
#include "items/player_data.h"
#include "items/character_selection.h"
#include "items/player_menu_manager.h"
#include "items/reward_steps.h"
#include "state/my_player_prefs.h"

namespace flurry {

void CharacterButton::init(bool isLocked, int val) {
  const PlayerData* d = PlayerMenuManager::data(val);
  if (!d) return;
  if (Image* a = Avatar.get()) {
    a->setSprite(d->playerSpriteunlocked);
    // A locked character keeps 55% of each colour channel, so 0.8 becomes 0.44, with alpha set to
    // 1.
    a->color = isLocked ? Color(d->playerMat.r * 0.55f, d->playerMat.g * 0.55f, d->playerMat.b * 0.55f, 1) : d->playerMat;
  }
  Button* b = button.get();
  // Without this, a second init would leave the old listener in place, and one press could both
  // buy and select.
  if (b) b->onClick.RemoveAllListeners();
  Ref<CharacterButton> self(this);
  if (isLocked) {
    if (Image* i = buttonImage.get()) i->color = locked;
    if (GameObject* h = highlighter.get()) h->SetActive(false);
    if (Image* icon = coin_RV.get()) icon->gameObject()->SetActive(true);
    // A count above 0 means the character is unlocked by videos: with 1 of 3 watched the text
    // reads "1/3". Otherwise it is the coin price.
    const bool byVideo = d->watchAdUnlock > 0;
    if (Text* t = price.get())
      t->text = byVideo ? std::to_string(MyPlayerPrefs::getTireAd(val)) + "/" + std::to_string(d->watchAdUnlock)
                        : std::to_string(d->playerPrice);
    if (Image* icon = coin_RV.get()) icon->setSprite(byVideo ? RV : coin);
    if (b) b->onClick.AddListener([self, val, byVideo] {
        if (!self) return;
        if (byVideo) self->buyRewardedCharacter(val);
        else self->buyCharacter(val);
      });
  } else {
    if (Image* i = buttonImage.get()) i->color = Unlocked;
    if (Text* t = price.get()) t->text = "";
    if (Image* icon = coin_RV.get()) icon->gameObject()->SetActive(false);
    if (GameObject* h = highlighter.get()) h->SetActive(val == MyPlayerPrefs::getSelectedPlayer());
    if (b) b->onClick.AddListener([self, val] {
        if (self) self->selectCharacter(val);
      });
  }
}

void CharacterButton::selectCharacter(int val) {
  reward_steps::click();
  if (PlayerMenuManager* shop = PlayerMenuManager::instance.get()) {
    shop->setPlayer(val);
    shop->setSelectItem();
  }
}

void CharacterButton::buyCharacter(int val) {
  reward_steps::click();
  if (PlayerMenuManager* shop = PlayerMenuManager::instance.get()) {
    shop->setPlayer(val);
    shop->buyButtonClicked();
  }
}

void CharacterButton::buyRewardedCharacter(int val) {
  reward_steps::click();
  // The character goes on preview at once, so the player sees what the video is for.
  if (PlayerMenuManager* shop = PlayerMenuManager::instance.get()) shop->setPlayer(val);
  Ref<CharacterButton> self(this);
  MaxAdManager::rewardedOrFree([self, val] {
    if (self) self->buyRewardedDone(val);
  });
}

// One video counted through the shop, which owns the character once its count is reached: the
// picker and the shop ask the same number of videos.
void CharacterButton::buyRewardedDone(int val) {
  reward_steps::granted();
  if (PlayerMenuManager* shop = PlayerMenuManager::instance.get()) {
    // The shop's preview may have changed while the video ran, so the character is set again
    // before the video is counted.
    shop->setPlayer(val);
    shop->unlockAdWatched();
    if (shop->characterSelection) shop->characterSelection->Initialize();
  }
}

}  // namespace flurry
