/*
 * Keeps preview, selection and ownership in step: the stored preferences hold what is owned and
 * selected, while previousPlayer and currentItemIndex hold what is on preview. shopStart builds
 * the hidden buttons and collects the models once; after that, previews change through setPlayer.
 * A coin purchase runs buyButtonClicked, unlockRewarded and setSelectItem in turn, and the last
 * video towards a character joins that path from unlockAdWatched. The picker is refreshed and
 * onChanged told along the way.
 */
#include "items/player_menu_manager.h"

#include "ads/max_ad_manager.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/ui.h"
#include "items/character_selection.h"
#include "items/player_profile.h"
#include "items/smooth_orbit_viewchanger.h"
#include "platform/log.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {

void shown(const Ref<Button>& b, bool on) {
  if (Button* x = b.get()) x->gameObject()->SetActive(on);
}

bool owned(int i) { return MyPlayerPrefs::getOwnPlayer(i) == 1; }

void refreshCoins() {
  if (ui* u = ui::instance.get()) u->UpdateEarning();
}

}  // namespace

// Null past either end of the list, which is what ends the loops in firstNotOwned and
// characterCount. The result points into the list itself, so it is good only while that profile
// lives.
const PlayerData* PlayerMenuManager::data(int i) {
  std::shared_ptr<const PlayerProfile> list =
      GameManager::instance && GameManager::instance->playerProfile ? GameManager::instance->playerProfile : PlayerProfile::shipped();
  if (i < 0 || i >= int(list->playerData.size())) return nullptr;
  return &list->playerData[size_t(i)];
}

int PlayerMenuManager::firstNotOwned() {
  for (int i = 1; data(i); ++i)
    if (!owned(i)) return i;
  return -1;
}

int PlayerMenuManager::characterCount() const {
  int n = 0;
  while (data(n)) ++n;
  return n;
}

void PlayerMenuManager::Awake() { instance = this; }

void PlayerMenuManager::OnDestroy() {
  // A newer instance may have taken over in its Awake; an older one going away must not clear it.
  if (instance.get() == this) instance = nullptr;
}

void PlayerMenuManager::Start() { shopStart(); }

void PlayerMenuManager::shopStart() {
  // The shop's actions run this first, so they also work when called before Start. The flag is set
  // ahead of the work because setPlayer below calls shopStart again.
  if (started_) return;
  started_ = true;
  // Whatever the saved state says, the starting character is everyone's.
  MyPlayerPrefs::setOwnPlayer(0, 1);
  if (smoothOrbitViewchanger && smoothOrbitCam) {
    smoothOrbitViewchanger->setVal(smoothOrbitCam.get());
    smoothOrbitViewchanger->TriggerViewChange();
  }
  Ref<PlayerMenuManager> self(this);
  if (selectButton) selectButton->onClick.AddListener([self] {
      if (self) self->setSelectItem();
    });
  if (buyButton) buyButton->onClick.AddListener([self] {
      if (self) self->buyButtonClicked();
    });
  if (playButton) playButton->onClick.AddListener([self] {
      if (!self) return;
      self->backButtonPressed();
      MaxAdManager* ads = MaxAdManager::Instance.get();
      if (ads && ads->showinteronplaybutton) {
        ads->ShowMainMenuInterstitial();
        if (GamePlayManager* gm = GamePlayManager::instance.get()) gm->startGameplay();
      }
    });

  const int selected = MyPlayerPrefs::getSelectedPlayer();
  playerButtons.clear();
  for (int i = 0; i < characterCount(); ++i) {
    const PlayerData* d = data(i);
    ObjectButtonBehaviour* b = nullptr;
    if (buttonTemplate && playerScroll) {
      GameObject* copy = Instantiate(buttonTemplate.get(), playerScroll.get());
      copy->name = "ShopItem" + std::to_string(i);
      b = copy->GetComponent<ObjectButtonBehaviour>();
    }
    if (b) {
      ObjectDetail detail{0, i, owned(i), d->playerPrice};
      // Selected wins over owned, and owned over locked.
      const int state = i == selected ? 1 : owned(i) ? 0 : 2;
      b->setValues(state, state == 2 ? d->playerSpritelocked : d->playerSpriteunlocked,
                   [self, i] {
                     if (self) self->setPlayer(i);
                   },
                   detail, "");
      // The picker's buttons are the ones a player sees; these keep the shop's state.
      b->gameObject()->SetActive(false);
    }
    // Pushed even when null, so that index i stays character i; button() skips the gaps.
    playerButtons.push_back(b);
  }

  player.clear();
  if (playerParent)
    for (int i = 0; i < playerParent->childCount(); ++i) {
      GameObject* g = playerParent->GetChild(i)->gameObject();
      g->SetActive(false);
      player.push_back(g);
    }
  // Set first, so that setPlayer finds no other character to hide or repaint. It also needs both
  // lists filled by now.
  previousPlayer = selected;
  setPlayer(selected);
  buyItem = Player;
}

void PlayerMenuManager::button(int i, int code) {
  if (i < 0 || i >= int(playerButtons.size())) return;
  if (ObjectButtonBehaviour* b = playerButtons[size_t(i)].get()) b->updateButton(code);
}

void PlayerMenuManager::notify() {
  // A purchase can get here twice, from setPlayer and from setSelectItem, so the callback must
  // bear repeated calls.
  if (onChanged) onChanged();
}

void PlayerMenuManager::setPlayer(int i) {
  shopStart();
  if (!data(i)) {
    Log::error("shop: no character " + std::to_string(i) + " to preview");
    return;
  }
  auto model = [this](int k) -> GameObject* { return k >= 0 && k < int(player.size()) ? player[size_t(k)].get() : nullptr; };
  // Hide before show: when i is already on preview both lines reach the same model, and the
  // reverse order would leave it hidden.
  if (GameObject* g = model(previousPlayer)) g->SetActive(false);
  if (GameObject* g = model(i)) g->SetActive(true);
  const int selected = MyPlayerPrefs::getSelectedPlayer();
  if (owned(i)) {
    if (i == selected) {
      button(previousPlayer, ObjectButtonBehaviour::kOwned);
      button(i, ObjectButtonBehaviour::kSelected);
      shown(selectButton, false);
    } else {
      // A locked character left behind is painted owned here, and the tempPrevLockedTire line
      // below puts that right. Going from locked 4 to owned 2 with 0 selected, button 4 gets
      // kOwned and then kLocked.
      button(previousPlayer, previousPlayer == selected ? ObjectButtonBehaviour::kSelected : ObjectButtonBehaviour::kOwned);
      if (i >= 0 && i < int(playerButtons.size()) && playerButtons[size_t(i)]) playerButtons[size_t(i)]->setTempSelectedImages();
      shown(selectButton, true);
    }
    shown(buyButton, false);
    shown(adButtonFreeCoins, true);
    if (tempPrevLockedTire != -1) button(tempPrevLockedTire, ObjectButtonBehaviour::kLocked);
    tempPrevLockedTire = tempCurrentLockedTire = -1;
  } else {
    tempCurrentLockedTire = i;
    // From locked 3 to locked 5, button 3 returns to kLocked and 5 becomes the remembered one. A
    // selected character left behind keeps its mark.
    if (tempPrevLockedTire != -1 && tempPrevLockedTire != i) button(tempPrevLockedTire, ObjectButtonBehaviour::kLocked);
    button(i, ObjectButtonBehaviour::kLockedOnPreview);
    tempPrevLockedTire = i;
    if (previousPlayer != i && owned(previousPlayer) && previousPlayer != selected) button(previousPlayer, ObjectButtonBehaviour::kOwned);
    shown(selectButton, false);
    // A character sold for videos only has no coin price to pay.
    shown(buyButton, data(i)->playerPrice > 0 || data(i)->watchAdUnlock <= 0);
    shown(adButtonFreeCoins, true);
  }
  // Updated last, because the repainting above needs the old previousPlayer.
  currentItemIndex = i;
  previousPlayer = i;
  notify();
}

void PlayerMenuManager::setSelectItem() {
  shopStart();
  shown(selectButton, false);
  shown(buyButton, false);
  shown(adButtonFreeCoins, true);
  // Must come before the new choice is stored, while getSelectedPlayer still names the old one.
  // The character on preview has to be owned by now: setPlayer shows the select button only for an
  // owned one, and unlockRewarded records ownership first.
  button(MyPlayerPrefs::getSelectedPlayer(), ObjectButtonBehaviour::kOwned);
  MyPlayerPrefs::setSelectedPlayer(previousPlayer);
  button(previousPlayer, ObjectButtonBehaviour::kSelected);
  if (tempPrevLockedTire != -1 && tempPrevLockedTire != previousPlayer) button(tempPrevLockedTire, ObjectButtonBehaviour::kLocked);
  tempPrevLockedTire = tempCurrentLockedTire = -1;
  if (characterSelection) characterSelection->Initialize();
  notify();
}

void PlayerMenuManager::buyButtonClicked() {
  shopStart();
  const PlayerData* d = data(currentItemIndex);
  if (!d) return;
  if (!MyPlayerPrefs::canBuyItem(d->playerPrice)) {
    if (GameManager* hub = GameManager::instance.get()) hub->showNotEnoughCoins();
    return;
  }
  MyPlayerPrefs::setOwnPlayer(currentItemIndex, 1);
  MyPlayerPrefs::subCoins(d->playerPrice);
  refreshCoins();
  unlockRewarded();
}

void PlayerMenuManager::unlockRewarded() {
  shopStart();
  const PlayerData* d = data(currentItemIndex);
  if (!d) return;
  // Ownership and the cleared highlight must be in place before buyButtonCalled, whose click
  // action is setPlayer. It then takes the owned branch and does not paint the button locked
  // again, and previousPlayer names the new character for setSelectItem.
  MyPlayerPrefs::setOwnPlayer(currentItemIndex, 1);
  tempPrevLockedTire = -1;
  if (currentItemIndex < int(playerButtons.size()))
    if (ObjectButtonBehaviour* b = playerButtons[size_t(currentItemIndex)].get()) b->buyButtonCalled(d->playerSpriteunlocked);
  if (GameManager* hub = GameManager::instance.get()) hub->unlockItem(d->playerSpriteunlocked, false);
  setSelectItem();
  if (characterSelection) characterSelection->Initialize();
}

bool PlayerMenuManager::previewTakesVideos() const {
  const PlayerData* d = data(previousPlayer);
  return d && d->watchAdUnlock > 0 && !owned(previousPlayer);
}

void PlayerMenuManager::unlockAdWatched() {
  shopStart();
  if (buyItem != Player) return;
  // Only a locked character sold for videos takes one: anything else would be owned (and its
  // price paid out and spent) by the first video.
  if (!previewTakesVideos()) {
    Log::info("shop: a video for character " + std::to_string(previousPlayer) + " counts towards nothing");
    return;
  }
  MyPlayerPrefs::addTireAd(previousPlayer, 1);
  const PlayerData* d = data(previousPlayer);
  // With a watchAdUnlock of 3, the first two videos stop here and the third goes on to the unlock.
  if (MyPlayerPrefs::getTireAd(previousPlayer) < d->watchAdUnlock) {
    notify();
    return;
  }
  // Lends the price that buyButtonClicked takes back: with 20 coins and a price of 500, the
  // balance goes to 520 and returns to 20.
  MyPlayerPrefs::addCoins(d->playerPrice);
  refreshCoins();
  if (GameManager* hub = GameManager::instance.get()) hub->unlockItem(d->playerSpritelocked, false);
  currentItemIndex = previousPlayer;
  buyButtonClicked();
}

void PlayerMenuManager::backButtonPressed() {
  shopStart();
  const int selected = MyPlayerPrefs::getSelectedPlayer();
  // A character that was only on preview gives way to the selected one, which also goes to the
  // track below.
  setPlayer(selected);
  if (GamePlayManager* gm = GamePlayManager::instance.get()) {
    gm->updatePlayer(selected);
    gm->closeShop();
  }
}

void PlayerMenuManager::UpdateTyresButtons(int i) { button(i, ObjectButtonBehaviour::kOwned); }

}  // namespace flurry
