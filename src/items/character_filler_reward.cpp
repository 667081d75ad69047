/*
 * Moves a percentage bar towards the next character not yet owned and, once the stored amount is
 * full, offers that character for a video. startFill animates the picture and the number side by
 * side; when the picture's tween ends it adds to the stored amount and starts completion, which
 * either opens the offer or closes the panel. The character has to be picked before that, so Start
 * and startFill both run setPLayer while setUp_ is still false.
 */
#include "items/character_filler_reward.h"

#include <cmath>

#include "ads/max_ad_manager.h"
#include "items/player_menu_manager.h"
#include "items/reward_steps.h"
#include "platform/tween.h"
#include "platform/ui_tween.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void shown(const Ref<GameObject>& g, bool on) {
  if (GameObject* x = g.get()) x->SetActive(on);
}
std::string percent(float f) { return std::to_string(int(std::floor(f))) + "%"; }
}  // namespace

void CharacterFillerReward::Start() {
  if (!setUp_) setPLayer();
}

void CharacterFillerReward::OnEnable() {
  if (fillWhenShown) startFill();
}

void CharacterFillerReward::setPLayer() {
  setUp_ = true;
  currentUnlock = PlayerMenuManager::firstNotOwned();
  if (currentUnlock >= 0) {
    canUnlockPlayer = true;
    for (const Ref<GameObject>& h : heads) shown(h, false);
    if (currentUnlock < int(heads.size())) shown(heads[size_t(currentUnlock)], true);
    if (Text* t = carFillText.get()) t->text = percent(MyPlayerPrefs::getCarFillAmountAdd() * 100.0f);
  }
  shown(adText, false);
  shown(adButton, false);
  shown(nothankButton, false);
}

void CharacterFillerReward::startFill() {
  if (!setUp_) setPLayer();
  float stored = reward_steps::meter(MyPlayerPrefs::getCarFillAmountAdd(), MyPlayerPrefs::carFillAmount);
  // A full bar that was not claimed starts over: a stored 1 becomes 0, while a stored 0.5 stays
  // and the bar runs from 50% to 75%.
  if (stored >= 0.99f) stored = 0;
  MyPlayerPrefs::setCarFillAmount(stored);
  Ref<CharacterFillerReward> self(this);
  if (Image* f = playerFillImage.get()) {
    f->fillAmount = stored;
    Tween::kill(f->gameObject());
    UiTween::fill(f, stored + 0.25f, kFillSeconds).setDelay(kDelay).setEase(Ease::Linear).onComplete([self] {
      if (!self) return;
      // Added before completion starts, because completion reads the stored amount to choose its
      // branch.
      MyPlayerPrefs::addCarFillAmount();
      self->startRoutine(self->completion());
    });
  }
  Tween::value(stored * 100.0f, (stored + 0.25f) * 100.0f, kFillSeconds,
               [self](float v) {
                 if (!self) return;
                 self->carFillTextFloat = v;
                 if (Text* t = self->carFillText.get()) t->text = percent(v);
               },
               this)
      .setDelay(kDelay)
      .setEase(Ease::Linear);
}

// With a full amount and a character to unlock, the routine ends with the prompt up, mainBG still
// shown and onCompleteAction not run. Otherwise the panel closes after a second.
Routine CharacterFillerReward::completion() {
  co_await nextFrame();
  if (MyPlayerPrefs::getCarFillAmountAdd() >= 1.0f && canUnlockPlayer) {
    shown(adText, true);
    shown(adButton, true);
    shown(nothankButton, true);
    co_return;
  }
  co_await seconds(1.0f);
  shown(mainBG, false);
  if (onCompleteAction) {
    // Moved out and cleared before the call, so a callback that sets a new action does not have it
    // wiped afterwards.
    std::function<void()> once = std::move(onCompleteAction);
    onCompleteAction = nullptr;
    once();
  }
}

void CharacterFillerReward::watchAdClicked() {
  Ref<CharacterFillerReward> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->giveReward();
  });
}

void CharacterFillerReward::giveReward() {
  reward_steps::granted();
  if (PlayerMenuManager* shop = PlayerMenuManager::instance.get(); shop && currentUnlock >= 0) {
    // unlockRewarded takes no index, so the character has to be set first.
    shop->setPlayer(currentUnlock);
    shop->unlockRewarded();
  }
  // The bar is spent: the next showing starts from empty.
  MyPlayerPrefs::setCarFillAmount(0);
  canUnlockPlayer = false;
  noThanks();
}

void CharacterFillerReward::noThanks() {
  shown(adText, false);
  shown(adButton, false);
  shown(nothankButton, false);
}

}  // namespace flurry
