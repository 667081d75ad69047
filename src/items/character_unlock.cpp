/*
 * Runs the win screen's character meter and its coin doubler. OnEnable picks the panel, binds the
 * buttons and looks for the first character not owned; if there is one, fill saves a further fifth
 * and animates the silhouette up to it. When that ends, the claim button is bound either to a
 * video for another fifth or to a video for the character itself. Both rewards, like noThanks, end
 * in toComplete, which swaps the character panel for the complete panel.
 */
#include "items/character_unlock.h"

#include <algorithm>
#include <cmath>

#include "ads/max_ad_manager.h"
#include "items/player_data.h"
#include "items/player_menu_manager.h"
#include "items/reward_steps.h"
#include "platform/tween.h"
#include "platform/ui_tween.h"
#include "race/race_context.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void shown(const Ref<Button>& b, bool on) {
  if (Button* x = b.get()) x->gameObject()->SetActive(on);
}
void shown(const Ref<GameObject>& g, bool on) {
  if (GameObject* x = g.get()) x->SetActive(on);
}
// The old listeners go first because OnEnable binds again on each showing; without that, one click
// on the third showing would act three times.
void rebind(const Ref<Button>& b, std::function<void()> fn) {
  if (Button* x = b.get()) {
    x->onClick.RemoveAllListeners();
    x->onClick.AddListener([fn = std::move(fn)] {
      reward_steps::click();
      fn();
    });
  }
}
Color black(Color) { return Color(0.05f, 0.06f, 0.1f, 1); }
}  // namespace

void CharacterUnlock::OnEnable() {
  if (Button* d = doubleRewardButton.get()) d->interactable = true;
  // A set bossRace hook decides alone. Without it the running race's mode does, and having no
  // running race counts as not Boss.
  const bool boss = bossRace ? bossRace() : (RaceContext::current() && RaceContext::current()->mode == RaceMode::Boss);
  shown(completePanel, boss);
  shown(characterPanel, !boss);
  Ref<CharacterUnlock> self(this);
  auto no = [self] {
    if (self) self->noThanks();
  };
  rebind(noThanksButton, no);
  rebind(continueButton, no);
  rebind(doubleRewardButton, [self] {
    if (self) self->doubleReward();
  });
  val = PlayerMenuManager::firstNotOwned();
  // Nothing is left to offer, so the selected character is shown full, and returning here leaves
  // the stored PlayerFill as it is.
  if (val == -1) {
    shown(claimButton, false);
    shown(noThanksButton, false);
    shown(continueButton, true);
    const PlayerData* d = PlayerMenuManager::data(MyPlayerPrefs::getSelectedPlayer());
    if (d) {
      if (Image* b = BG.get()) b->setSprite(d->playerSpriteFiller), b->color = black(d->playerMat);
      if (Image* f = filler.get()) f->setSprite(d->playerSpriteFiller), f->color = d->playerMat;
    }
    if (Image* f = filler.get()) f->fillAmount = 1;
    return;
  }
  shown(claimButton, true);
  shown(noThanksButton, true);
  shown(continueButton, false);
  const PlayerData* d = PlayerMenuManager::data(val);
  if (Image* b = BG.get()) b->setSprite(d->playerSpriteFiller), b->color = black(d->playerMat);
  if (Image* f = filler.get()) {
    f->setSprite(d->playerSpriteFiller);
    f->color = d->playerMat;
    // Emptied here and not in fill, so each showing rises from zero to the new amount, while a
    // fifth added by video goes on from where the silhouette stands.
    f->fillAmount = 0;
  }
  fill();
}

// The new amount is stored before the tween starts, so hiding the panel midway does not lose the
// step. A stored 0.4 becomes round(0.6 * 5) / 5 = 0.6. At 1 it no longer grows, and the button
// keeps offering the character.
void CharacterUnlock::fill() {
  const float raw = MyPlayerPrefs::getPlayerFill();
  float stored = reward_steps::meter(raw, MyPlayerPrefs::PlayerFill);
  if (stored != raw) MyPlayerPrefs::setPlayerFill(stored);
  if (stored < 1.0f) {
    // Kept on whole fifths, so the fifth step is exactly 1 however the float sums round.
    stored = std::min(1.0f, std::round((stored + 0.2f) * 5.0f) / 5.0f);
    MyPlayerPrefs::setPlayerFill(stored);
  }
  Ref<CharacterUnlock> self(this);
  auto done = [self, stored] {
    if (!self) return;
    const bool full = stored >= 1.0f;
    if (Text* t = self->claimText.get()) t->text = full ? kClaimText : kAddFillText;
    rebind(self->claimButton, [self, full] {
      if (!self) return;
      if (full) self->claimCharacter();
      else self->addFill();
    });
  };
  // The button's text and action change when the silhouette stops moving, or at once if there is
  // no filler image to animate.
  if (Image* f = filler.get()) {
    Tween::kill(f->gameObject());
    UiTween::fill(f, stored, kFillSeconds).onComplete(done);
  } else {
    done();
  }
}

void CharacterUnlock::toComplete() {
  shown(characterPanel, false);
  shown(completePanel, true);
}

void CharacterUnlock::addFill() {
  Ref<CharacterUnlock> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->addFillDone();
  });
}

void CharacterUnlock::addFillDone() {
  reward_steps::granted();
  fill();
  toComplete();
}

void CharacterUnlock::claimCharacter() {
  Ref<CharacterUnlock> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->claimCharacterDone();
  });
}

void CharacterUnlock::claimCharacterDone() {
  reward_steps::granted();
  if (PlayerMenuManager* shop = PlayerMenuManager::instance.get(); shop && val >= 0) {
    shop->setPlayer(val);
    shop->unlockRewarded();
  }
  toComplete();
}

void CharacterUnlock::doubleReward() {
  Ref<CharacterUnlock> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->doubleRewardDone();
  });
}

void CharacterUnlock::doubleRewardDone() {
  Button* d = doubleRewardButton.get();
  // One doubling per win, whatever reaches this twice.
  if (d && !d->interactable) return;
  reward_steps::granted();
  // The flag serves as the mark that this win was doubled: the check above reads it, and OnEnable
  // sets it again for the next showing.
  if (d) d->interactable = false;
  MyPlayerPrefs::addCoins(kDoubleCoins);
  if (Text* t = coinsText.get()) t->text = kDoubledText;
  reward_steps::refreshCoins();
  if (onDoubled) onDoubled();
}

void CharacterUnlock::noThanks() { toComplete(); }

}  // namespace flurry
