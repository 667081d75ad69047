#include "ads/in_game_ad.h"

#include "ads/admob_manager.h"
#include "ads/max_ad_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/gameplay_ad_hooks.h"
#include "flow/ui.h"
#include "goldrush/gold_reward_video_manager.h"
#include "goldrush/gold_rush_manager.h"
#include "platform/ads.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/toast.h"
#include "platform/tween.h"
#include "race/player_controller.h"
#include "race/race_context.h"
#include "state/my_player_prefs.h"
#include "audio/sound_manager.h"

namespace flurry {

namespace {
void buttonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}
void setActive(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void setActive(const Ref<Transform>& t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}
}  // namespace

void inGameAd::Awake() {
  Instance = Ref<inGameAd>(this);
  Ref<inGameAd> self(this);
  GameplayAdHooks::setTimerRunning = [self](bool on) {
    if (self) self->isTimerRunning = on;
  };
  GameplayAdHooks::setGameStarted = [self](bool on) {
    if (self) self->gameStartedShowInter = on;
  };
  GameplayAdHooks::showAdLoadingPanel = [self] {
    if (self) self->showInterstitial();
  };
  MaxAdManager::gamePlayAdTimeLeft = [self]() -> int* { return self ? &self->tempInterval : nullptr; };
}

void inGameAd::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
  GameplayAdHooks::clear();
  MaxAdManager::gamePlayAdTimeLeft = nullptr;
}

void inGameAd::Start() {
  MaxAdManager* ads = MaxAdManager::Instance.get();
  // The interstitial comes at ramp completion instead.
  if (ads && ads->showInterOnRampComp) return;
  isTimerRunning = false;
  takeInterval();
  setActive(adWarningObject, false);
  if (adWarning) adWarning->text = "";
  tempInterval = intervalOfAd;
  if (PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0) == 1) {
    if (PlayerPrefs::GetString(MyPlayerPrefs::previousMode, "") == MyPlayerPrefs::goldMode) isTimerRunning = true;
    startRoutine(countdown());
  }
  if (filler) filler->fillAmount = 0;
}

// A decided or timed-out race, and a Gold Rush run that is over, never count down, whoever left
// isTimerRunning on; a pause freezes the scaled wait below.
bool inGameAd::raceAllowsTicks() const {
  if (RaceContext* race = RaceContext::current()) return race->phase() == RacePhase::Racing;
  if (GoldRushManager* run = GoldRushManager::instance.get()) return run->playing();
  return true;
}

Routine inGameAd::countdown() {
  co_await nextFrame();
  for (;;) {
    co_await seconds(1.0f);
    tick();
  }
}

void inGameAd::takeInterval() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get())
    intervalOfAd = ads->disableAllAds36 ? 20000 : MaxAdManager::adIntervalSeconds(60);
}

void inGameAd::tick() {
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!ads || !isTimerRunning || RemoveHalfTime || !raceAllowsTicks()) return;
  // The remote reading answers when the fetch does, which may be after this scene opened: the
  // first second of play takes the interval as it is then.
  if (!counting_) {
    counting_ = true;
    if (tempInterval == intervalOfAd) {
      takeInterval();
      tempInterval = intervalOfAd;
    }
  }
  --tempInterval;
  if (tempInterval <= 0) {
    if (coinsRewarded) coinsRewarded->interactable = true;
    if (ballScaleRewarded) ballScaleRewarded->interactable = true;
    if (ads->showDirectInterAd) {
      Log::info("gameplay ad: the interstitial is due");
      if (MaxAdManager::adsServed()) showInterstitial();
      setActive(adWarningObject, false);
    } else {
      Log::info("gameplay ad: the reward panel is up");
      Time::hold(Hold::RewardPanel);
      thankingNo_ = false;
      setActive(inGamePanel, true);
    }
    reset();
    return;
  }
  if (tempInterval <= 5 && ads->showDirectInterAd && Engine::current().system<AdSandbox>().isNetworkReachable()) {
    setActive(adWarningObject, true);
    if (adWarning) adWarning->text = "Ad in " + std::to_string(tempInterval);
    Log::info("gameplay ad: Ad in " + std::to_string(tempInterval));
    if (Image* ring = filler.get()) {
      Ref<Image> r(ring);
      Tween::to([r] { return r ? r->fillAmount : 0.0f; },
                [r](float v) {
                  if (r) r->fillAmount = v;
                },
                ring->fillAmount + 0.2f, 1.0f, ring);
    }
  }
}

// The design's reset also pushed the power-ups' next bonus offer 20 s later; the offers here have
// no such wait (they run as the race scene opens), so that step has nothing to move.
void inGameAd::reset() {
  tempInterval = intervalOfAd;
  if (filler) {
    Tween::kill(filler.get());
    filler->fillAmount = 0;
  }
  isTimerRunning = true;
}

void inGameAd::showInterstitial() { setActive(adLoadingPanel, true); }

void inGameAd::closePanel() {
  setActive(inGamePanel, false);
  Time::release(Hold::RewardPanel);
}

void inGameAd::offerReward(void (inGameAd::*reward)()) {
  buttonSound();
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!ads) return;
  AdmobManager* admob = ads->admobManager.get();
  if (admob && admob->checkadmobrewraded()) {
    if (coinsRewarded) coinsRewarded->interactable = false;
    if (ballScaleRewarded) ballScaleRewarded->interactable = false;
  }
  Ref<inGameAd> self(this);
  auto run = [self, reward] {
    if (self) (self.get()->*reward)();
  };
  if (!ads->disableAllAds36) {
    ads->ShowRewardedAd(run);
    return;
  }
  run();
  if (DemoToast* t = DemoToast::instance.get()) t->ShowToastMessage(GameManager::kRewardGranted);
  else Toast::show(GameManager::kRewardGranted);
}

void inGameAd::rewardButtonClicked() { offerReward(&inGameAd::ballReward); }
void inGameAd::rewardCashClicked() { offerReward(&inGameAd::cashReward); }

void inGameAd::ballReward() {
  Time::release(Hold::RewardPanel);
  if (GamePlayManager* gm = GamePlayManager::instance.get()) {
    const int who = MyPlayerPrefs::getSelectedPlayer();
    if (who >= 0 && who < int(gm->playerController.size()))
      if (PLayerController* p = gm->playerController[size_t(who)].get(); p && p->trailRenderer) {
        if (p->trailRenderer->totalLengthDrawn < kBallRewardCap) {
          p->trailRenderer->totalLengthDrawn += MyPlayerPrefs::getSelectedLevel() < 5 ? kBallRewardEarly : kBallRewardLate;
          p->updateBallScaler();
        }
      }
  }
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
  closePanel();
}

void inGameAd::cashReward() {
  Time::release(Hold::RewardPanel);
  MyPlayerPrefs::addCoins(kCashReward);
  if (ui::instance) ui::instance->UpdateEarning();
  closePanel();
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
}

void inGameAd::noThanksButtonClicked() {
  buttonSound();
  // Only the panel on screen takes it, once: taps during its closing second change nothing.
  if (!MaxAdManager::Instance || thankingNo_ || !inGamePanel || !inGamePanel->activeSelf()) return;
  thankingNo_ = true;
  startRoutine(noThanks());
}

Routine inGameAd::noThanks() {
  if (MaxAdManager::adsServed()) showInterstitial();
  co_await realtime(1.0f);
  thankingNo_ = false;
  closePanel();
}

void inGameAd::showRewardedToRemoveAd() {
  Ref<inGameAd> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->removeTimer();
  });
}

// GoldRewardVideoManager::grant pays only a good bar that is there and has not paid this showing,
// so a video watched twice, or after the bar was hit, pays nothing more; and a video for nothing
// is no reward, so with no bar to pay the panel just closes.
void inGameAd::goldRewarded() {
  closePanel();
  if (!GoldRewardVideoManager::offer()) return;
  MaxAdManager::rewardedOrFree([] { GoldRewardVideoManager::grant(); });
}

void inGameAd::removeTimer() {
  RemoveHalfTime = true;
  closePanel();
}

}  // namespace flurry
