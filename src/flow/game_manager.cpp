#include "flow/game_manager.h"

#include "ads/max_ad_manager.h"
#include "audio/audio_manager.h"
#include "flow/demo_toast.h"
#include "items/color_profile.h"
#include "items/player_profile.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/toast.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "platform/ui_tween.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

namespace flurry {

void GameManager::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    Destroy(gameObject());
  }
  // Level 0 is always open, whichever hub wakes first.
  MyPlayerPrefs::setOwnLevel(0, 1);
  if (!levelNumberManager)  // the shipped catalogue lives for the whole run: borrow it
    levelNumberManager = std::shared_ptr<const LevelsNumberManager>(std::shared_ptr<const LevelsNumberManager>{},
                                                                    &LevelsNumberManager::shipped());
  if (!playerProfile) playerProfile = PlayerProfile::shipped();
  if (!colorProfile) colorProfile = ColorProfile::shipped();
}

// ---- small panels ----

void GameManager::showNotEnoughCoins() {
  if (notEnoughCoins) notEnoughCoins->SetActive(true);
}

void GameManager::closeNotEnoughPanel() {
  if (notEnoughCoins) notEnoughCoins->SetActive(false);
}

void GameManager::showAdNotAvailable() {
  CanvasGroup* notice = adNotAvailable.get();
  if (!notice) return;
  GameObject* go = notice->gameObject();
  go->SetActive(true);
  Tween::kill(go);
  go->transform()->localScale = {0, 0, 0};
  notice->alpha = 1;
  // Real time throughout: the notice may come up over a frozen race.
  Ref<CanvasGroup> ref(notice);
  Tween::scale(go->transform(), {1, 1, 1}, 0.5f).setEase(Ease::InOutBounce).setUpdate(true).onComplete([ref] {
    if (CanvasGroup* n = ref.get()) UiTween::fade(n, 0.0f, 0.4f).setDelay(2.0f).setUpdate(true);
  });
}

// ---- sliding offers ----

void GameManager::slideIn(CanvasGroup* parent, Transform* body) {
  if (!parent || !body) return;
  parent->interactable = true;
  parent->blocksRaycasts = true;
  Tween::kill(body);
  Vector3 p = body->localPosition;
  body->localPosition = {p.x, kPanelOffY, p.z};
  parent->gameObject()->SetActive(true);
  body->gameObject()->SetActive(true);
  // Unscaled, so an offer made over a frozen race (the lost panel) still slides in.
  Tween::localMove(body, {p.x, 0, p.z}, kSlideSeconds).setEase(Ease::InOutBounce).setUpdate(true);
  playSound("swipe");
}

void GameManager::slideOut(CanvasGroup* parent, Transform* body) {
  if (!parent || !body) return;
  Tween::kill(body);
  Vector3 p = body->localPosition;
  Ref<CanvasGroup> parentRef(parent);
  Ref<Transform> bodyRef(body);
  // Starts from wherever the body is, so a close during the slide-in takes over from there.
  Tween::localMove(body, {p.x, kPanelOffY, p.z}, kSlideSeconds)
      .setEase(Ease::Linear)
      .setUpdate(true)
      .onComplete([parentRef, bodyRef] {
        if (Transform* b = bodyRef.get()) b->gameObject()->SetActive(false);
        if (CanvasGroup* g = parentRef.get()) g->gameObject()->SetActive(false);
      });
  // The panel lets go of the pointer at once, not when it is out of sight.
  parent->interactable = false;
  parent->blocksRaycasts = false;
  playSound("swipe");
}

void GameManager::showAdPanel() { slideIn(adPanelParent.get(), adPanel.get()); }

void GameManager::closeAdPanel() { slideOut(adPanelParent.get(), adPanel.get()); }

void GameManager::giveFreeCoinsReward(int coins) {
  MyPlayerPrefs::addCoins(coins);
  if (onCoinsChanged) onCoinsChanged();
  closeAdPanel();
}

void GameManager::showSkipLevelAdPanel() {
  if (!skipAdPanelParent || !skipAdPanel) return;
  slideIn(skipAdPanelParent.get(), skipAdPanel.get());
  playSound("pop");
}

void GameManager::closeSkipLevelAdPanel() { slideOut(skipAdPanelParent.get(), skipAdPanel.get()); }

void GameManager::skipAdButtonCalled() {
  Ref<GameManager> self(this);
  ShowRewardedAd([self] {
    if (GameManager* gm = self.get()) gm->giveSkipLevelReward();
  });
}

void GameManager::giveSkipLevelReward() {
  closeSkipLevelAdPanel();
  if (onLevelSkipped) onLevelSkipped();
}

// ---- ads ----

void GameManager::ShowGamePlayInterstitial() { startRoutine(gameplayAd()); }

void GameManager::ShowRewardedAd(std::function<void()> toCall) {
  startRoutine(gameplayRewardAd(std::move(toCall)));
}

void GameManager::callRewardFunc() {
  if (!rewardAd) return;
  // The toast first: a reward that says something of its own (or asks for the next video and
  // hears there is none) has the last word.
  if (DemoToast* toast = DemoToast::instance.get())
    toast->ShowToastMessage(kRewardGranted);
  else
    Toast::show(kRewardGranted);
  // A copy: the reward may make the next offer, which replaces rewardAd while it runs.
  std::function<void()> reward = rewardAd;
  reward();
}

Routine GameManager::gameplayAd() {
  co_await nextFrame();
  if (adLoadingPanel) adLoadingPanel->SetActive(true);
  co_await realtime(0.5f);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowGamePlayInterstitial();
  co_await realtime(0.1f);
  if (adLoadingPanel) adLoadingPanel->SetActive(false);
}

Routine GameManager::gameplayRewardAd(std::function<void()> toCall) {
  rewardAd = std::move(toCall);
  if (!MaxAdManager::adsServed()) {
    // No video to wait for: the player gets the reward straight away.
    callRewardFunc();
    co_return;
  }
  co_await nextFrame();
  if (watchAdLoadingPanel) watchAdLoadingPanel->SetActive(true);
  co_await realtime(0.5f);
  if (MaxAdManager::adsServed()) {
    Ref<GameManager> self(this);
    // The service runs this once the video has been watched; with no video it says so itself
    // ("No Video Available!") and never runs it.
    MaxAdManager::Instance->ShowRewardedAd([self] {
      if (GameManager* gm = self.get()) gm->callRewardFunc();
    });
  } else {
    callRewardFunc();  // the service went away or ads were switched off meanwhile
  }
  co_await realtime(0.1f);
  if (watchAdLoadingPanel) watchAdLoadingPanel->SetActive(false);
}

// ---- small things ----

void GameManager::buttonClicked() { playSound("b"); }

void GameManager::unlockItem(const std::string&, bool) {}

void GameManager::playSound(const char* name) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->play(name);
}

}  // namespace flurry
