/*
 * Switches the panels of the picker screen in answer to its buttons. Both tabs go through tabs(),
 * which shows one panel, hides the other and restyles the two images to match. The store and daily
 * reward panels are switched separately and leave the tabs as they are.
 */
#include "items/ui_handler.h"

#include "items/reward_steps.h"
#include "platform/tween.h"

namespace flurry {

// Goes through tabs(), so opening the screen plays the click sound too.
void UIHandler::Start() { skins(); }

void UIHandler::tabs(bool skinsOpen) {
  reward_steps::click();
  if (skinPanel) skinPanel->SetActive(skinsOpen);
  if (colorsPanel) colorsPanel->SetActive(!skinsOpen);
  auto look = [this](Image* tab, bool open) {
    if (!tab) return;
    tab->color = open ? selected : unSelected;
    const float s = open ? 1.0f : 0.8f;
    Tween::scale(tab->transform(), {s, s, s}, 0.1f).setEase(Ease::Linear);
  };
  look(skinImage.get(), skinsOpen);
  look(colorsImage.get(), !skinsOpen);
}

void UIHandler::skins() { tabs(true); }
void UIHandler::colors() { tabs(false); }

void UIHandler::openStore() {
  reward_steps::click();
  if (storePanel) storePanel->SetActive(true);
}

void UIHandler::closeStore() {
  reward_steps::click();
  if (storePanel) storePanel->SetActive(false);
}

void UIHandler::dailyRewards() {
  reward_steps::click();
  if (dailyRewardPanel) dailyRewardPanel->SetActive(true);
}

}  // namespace flurry
