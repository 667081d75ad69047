/*
 * Gives a level button its look and the click that goes with it. The state flags must be set
 * before init, which tests completed first, then playing, and treats the rest as unreached. A
 * badge on an unreached level leads through setRewardedLevel's video to rewardedLevelDone, which
 * requests that level and calls Home.
 */
#include "items/level_button.h"

#include <string>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "platform/random.h"
#include "platform/toast.h"
#include "state/race_request.h"

namespace flurry {

namespace {
void buttonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void LevelButton::init(int val) {
  val_ = val;
  if (levelNumber) levelNumber->text = std::to_string(val + 1);
  // Cleared before the state is chosen, so a finished level, or an unreached one without a badge,
  // ends up with no click action.
  if (button) button->onClick.RemoveAllListeners();
  Ref<LevelButton> self(this);
  if (completed) {
    show(highlighter, false);
    if (buttonSprite) buttonSprite->color = played;
    show(tick, true);
    show(rewarded, false);
    return;
  }
  if (playing) {
    show(highlighter, true);
    if (button)
      button->onClick.AddListener([] {
        // The raceStarted check keeps a second click from starting a race already under way; the
        // sound plays either way.
        if (GamePlayManager* gm = GamePlayManager::instance.get(); gm && !gm->raceStarted) gm->startGameplay();
        buttonSound();
      });
    if (buttonSprite) buttonSprite->color = current;
    show(tick, false);
    show(rewarded, false);
    return;
  }
  show(highlighter, false);
  if (buttonSprite) buttonSprite->color = locked;
  show(tick, false);
  // Drawn on each call, so running init again on an unreached level can add or remove its badge.
  if (Random::range(0, 2) == 1) {
    if (button)
      button->onClick.AddListener([self, val] {
        if (!self) return;
        self->setRewardedLevel(val);
        buttonSound();
      });
    show(rewarded, true);
  } else {
    show(rewarded, false);
  }
}

void LevelButton::setRewardedLevel(int val) {
  Ref<LevelButton> self(this);
  MaxAdManager::rewardedOrFree([self, val] {
    if (self) self->rewardedLevelDone(val);
  });
}

void LevelButton::rewardedLevelDone(int val) {
  if (DemoToast* t = DemoToast::instance.get()) t->ShowToastMessage(GameManager::kRewardGranted);
  else Toast::show(GameManager::kRewardGranted);
  // Requested before Home, so the level is already on record when Home runs.
  RaceRequest::open({RaceMode::Test, val});
  if (GamePlayManager* gm = GamePlayManager::instance.get()) gm->Home();
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
}

}  // namespace flurry
