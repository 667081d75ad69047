/*
 * Sets up one colour's picker button and carries out its click: select, buy with coins, or own
 * through a video. Both purchases store ownership first and finish in selectColor, which applies
 * the colour and has the grid run init on its buttons again. Lock, price and highlight are
 * therefore derived from stored ownership and currentColor instead of being patched after a
 * purchase.
 */
#include "items/color_button.h"

#include "ads/max_ad_manager.h"
#include "flow/game_manager.h"
#include "items/color_profile.h"
#include "items/color_selection.h"
#include "items/reward_steps.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// The hub's list is preferred to the shipped one, and an index out of range gives null. The
// pointer leads into a list this function stops sharing when it returns, so use it at once and do
// not keep it.
const ColorProfileData* colorData(int i) {
  std::shared_ptr<const ColorProfile> list =
      GameManager::instance && GameManager::instance->colorProfile ? GameManager::instance->colorProfile : ColorProfile::shipped();
  if (i < 0 || i >= int(list->colorData.size())) return nullptr;
  return &list->colorData[size_t(i)];
}

void reinitGrid() {
  if (ColorSelection* grid = ColorSelection::instance.get()) grid->Initialize();
}
}  // namespace

void ColorButton::init(bool isLocked, int val) {
  const ColorProfileData* d = colorData(val);
  if (!d) return;
  if (Image* a = Brush.get()) {
    a->setSprite(d->Sprite_);
    a->color = d->color;
  }
  Button* b = button.get();
  if (b) b->onClick.RemoveAllListeners();
  Ref<ColorButton> self(this);
  if (isLocked) {
    if (Image* i = buttonImage.get()) i->color = locked;
    if (GameObject* h = highlighter.get()) h->SetActive(false);
    // A video count outranks the price: in the shipped list colour 2 is priced 750 but has a count
    // of 1, so it shows "0/1" and asks for a video, while colour 1 has a count of 0 and shows
    // "500".
    const bool byVideo = d->watchAdUnlock > 0;
    if (Image* icon = coin_RV.get()) {
      icon->gameObject()->SetActive(true);
      icon->setSprite(byVideo ? RV : coin);
    }
    if (Text* t = price.get()) t->text = byVideo ? "0/1" : std::to_string(d->colorPrice);
    if (b) b->onClick.AddListener([self, val, byVideo] {
        if (!self) return;
        if (byVideo) self->buyRewardedColor(val);
        else self->buyColor(val);
      });
  } else {
    if (Image* i = buttonImage.get()) i->color = Unlocked;
    if (Text* t = price.get()) t->text = "";
    if (Image* icon = coin_RV.get()) icon->gameObject()->SetActive(false);
    if (GameObject* h = highlighter.get()) h->SetActive(val == ColorSelection::currentColor);
    if (b) b->onClick.AddListener([self, val] {
        if (self) self->selectColor(val);
      });
  }
}

void ColorButton::selectColor(int val) {
  reward_steps::click();
  ColorSelection::applyColor(val);
  // applyColor changes currentColor without touching the buttons. The whole grid is redone because
  // the highlight also has to leave the button that had it.
  reinitGrid();
}

void ColorButton::buyColor(int val) {
  reward_steps::click();
  const ColorProfileData* d = colorData(val);
  if (!d) return;
  if (!MyPlayerPrefs::canBuyItem(d->colorPrice)) {
    if (GameManager* hub = GameManager::instance.get()) hub->showNotEnoughCoins();
    return;
  }
  MyPlayerPrefs::setOwnColor(val, 1);
  MyPlayerPrefs::subCoins(d->colorPrice);
  reward_steps::refreshCoins();
  reinitGrid();
  selectColor(val);
}

void ColorButton::buyRewardedColor(int val) {
  reward_steps::click();
  Ref<ColorButton> self(this);
  MaxAdManager::rewardedOrFree([self, val] {
    if (self) self->buyRewardedDone(val);
  });
}

void ColorButton::buyRewardedDone(int val) {
  reward_steps::granted();
  MyPlayerPrefs::setOwnColor(val, 1);
  selectColor(val);
}

}  // namespace flurry
