/*
 * Serves the game's ad requests from two networks, choosing per format by priority flags and by
 * what has loaded. Start leads to InitMaxNetwork, whose callback lets LoadAllAds space out the
 * first loads; the MAX handlers then ask for the next ones. Show methods set isShowingAd before a
 * full-screen ad opens, the handlers track the screen in fullScreenOpen_, and resetDone clears
 * isShowingAd later, which lets appopenOn greet a returning player again. A rewarded request parks
 * its callback in reWard, and runReward calls it once a network has reported the reward.
 */
#include "ads/max_ad_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/admob_manager.h"
#include "ads/ads_ids.h"
#include "ads/app_open_ad_manager.h"
#include "platform/analytics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/toast.h"

namespace flurry {

namespace {
const char* truth(bool b) { return b ? "True" : "False"; }
// Shared by the paths that find no video and by a failed display, so the player reads the same
// words in both cases.
constexpr const char* kNoVideo = "No Video Available!";
}  // namespace

// The clamp keeps the exponent in 0 to 6: one failure waits 2 s, three wait 8 s, and from the
// sixth on the wait stays at 64 s. A negative count gives 1 s.
float MaxAdManager::retryDelay(int attempts) { return float(std::pow(2.0, std::min(6, std::max(0, attempts)))); }

AdClient& MaxAdManager::max() const { return maxClient(); }

const std::string& MaxAdManager::unit(AdFormat f) const { return AdsIDS::maxUnit(f); }

// Sends to the AppsFlyer sink alone; the interstitial and rewarded handlers use it for loaded,
// failed and displayed events.
void MaxAdManager::reportAppsFlyer(const char* event, const char* category, const char* action) {
  Analytics::record(AnalyticsSink::AppsFlyer, event, {{"category", category}, {"action", action}});
}

// ---- lifecycle ----

void MaxAdManager::Awake() {
  Instance = this;
  // The run-wide switch can only turn ads off here; when it is false the flag keeps the value it
  // had.
  if (disableAllAdsThisRun) disableAllAds36 = true;
  SceneManager::DontDestroyOnLoad(gameObject());
}

void MaxAdManager::Start() {
  invoke(1.0f, [this] { InitMaxNetwork(); });
  // The event is static and may fire when this object is gone, so the listener holds a Ref and
  // does nothing once get() gives null.
  Ref<MaxAdManager> self(this);
  admobRewardListener_ = AdmobManager::OnRewardedAdCompletedEvent.add([self] {
    if (MaxAdManager* m = self.get()) m->AdmobDoneReward();
  });
  Os::setKeepScreenAwake(true);
}

void MaxAdManager::OnDestroy() {
  // The static event outlives this object, so the listener has to be taken off by the id that add
  // returned.
  AdmobManager::OnRewardedAdCompletedEvent.remove(admobRewardListener_);
  admobRewardListener_ = 0;
}

void MaxAdManager::InitMaxNetwork() {
  Ref<MaxAdManager> self(this);
  max().initialize(AdsIDS::MaxSdkKey(), [self] {
    MaxAdManager* m = self.get();
    if (!m) return;
    // Registered before LoadAllAds, so the app-open handlers are in place when InvokeAppOpen makes
    // its first request 1.5 s later.
    m->registerAppOpenHandlers();
    Log::info("MAX SDK Initialized");
    m->LoadAllAds();
  });
}

// The delays count from this call, not from each other: banner view at 0 s, MREC at 1 s, app-open
// at 1.5 s, interstitial loads at 3 and 4 s, rewarded loads at 5 and 6 s. Keep the handler set-up
// of a format ahead of its first load, or the result of that load reaches no handler.
void MaxAdManager::LoadAllAds() {
  InvokeRewarded();
  InitializeBannerAds();
  // Tells ShowBanner that the view exists, so it shows that one instead of creating another.
  isBannerInitialize = true;
  // The MAX banner has this half second to load; if it has not, InvokeBanner turns to AdMob.
  invoke(0.5f, [this] { InvokeBanner(); });
  invoke(1.0f, [this] { InitializeMRecAds(); });
  invoke(1.5f, [this] { InvokeAppOpen(); });
  invoke(2.0f, [this] { InitializeRewardedAds(); });
  invoke(2.5f, [this] { InitializeInterstitialAds(); });
  InvokeInter();
}

void MaxAdManager::InvokeRewarded() {
  invoke(5.0f, [this] {
    if (AdmobManager* a = admobManager.get()) a->RequestRewardBasedVideo();
  });
  // Comes 4 s after InitializeRewardedAds has set the handlers at 2 s.
  invoke(6.0f, [this] { LoadRewardedAd(); });
}

void MaxAdManager::InvokeInter() {
  invoke(3.0f, [this] {
    if (AdmobManager* a = admobManager.get()) a->RequestInterstitial();
  });
  // Comes 1.5 s after InitializeInterstitialAds has set the handlers at 2.5 s.
  invoke(4.0f, [this] { LoadInterstitial(); });
}

void MaxAdManager::LoadInterstitial() {
  Log::info("Loading...");
  // Tested on each call, so retries and the reloads asked for by the handlers also end once ads
  // are switched off.
  if (!disableAllAds36) max().loadAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));
}

void MaxAdManager::LoadRewardedAd() {
  Log::info("Loading Rewarded Ad...");
  max().loadAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
}

// ---- MAX event handlers ----

void MaxAdManager::InitializeInterstitialAds() {
  Ref<MaxAdManager> self(this);
  AdHandlers h;
  h.onLoaded = [self](const std::string&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info("Interstitial loaded");
    // A success ends the run of failures, so the next failure waits 2 s again and not the longer
    // delay reached before.
    m->interstitialRetryAttempt = 0;
    m->reportAppsFlyer("af_inters_Api_called", "Interstitial", "Loaded");
  };
  h.onLoadFailed = [self](const std::string&, const AdError& e) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info(std::string("Interstitial failed to load with error code: ") + adErrorCodeName(e.code));
    ++m->interstitialRetryAttempt;
    // The count was raised just above, so the first failure waits 2 s and the second 4 s. Each
    // further failure comes back through this handler, which keeps the chain going until a load
    // succeeds.
    m->invoke(retryDelay(m->interstitialRetryAttempt), [m] { m->LoadInterstitial(); });
    m->isShowingAd = true;
    m->reportAppsFlyer("af_inters_Failed", "Interstitial", "Failed");
  };
  h.onDisplayFailed = [self](const std::string&, const AdError& e, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info(std::string("Interstitial failed to display with error code: ") + adErrorCodeName(e.code));
    // No ad holds the screen now; left true, this flag would make resetDone keep isShowingAd set.
    m->fullScreenOpen_ = false;
    m->LoadInterstitial();
    m->isShowingAd = true;
  };
  h.onDisplayed = [self](const std::string&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info("Interstitial dismissed");
    m->fullScreenOpen_ = true;
    m->LoadInterstitial();
    // Comes due about 10 s after the ad appeared: 5 s here and 5 s in resetDone. If the ad is
    // still open then, isShowingAd stays set and the reset started by onHidden clears it later.
    m->invoke(5.0f, [m] { m->ResetAdShowVar(); });
    m->isShowingAd = true;
    m->reportAppsFlyer("af_inters_Display", "Interstitial", "Display");
  };
  h.onHidden = [self](const std::string&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info("Interstitial dismissed");
    // Must be false before the reset below comes due, about 10 s after closing, since resetDone
    // clears isShowingAd only with no full-screen ad open.
    m->fullScreenOpen_ = false;
    m->LoadInterstitial();
    m->invoke(5.0f, [m] { m->ResetAdShowVar(); });
    m->isShowingAd = true;
  };
  // Captures no manager: the hooks are static, so a paid impression is still reported after this
  // object is gone.
  h.onRevenuePaid = [](const std::string&, const AdInfo& info) {
    Log::info("Interstitial revenue paid");
    if (onMaxRevenuePaid) onMaxRevenuePaid(info);
    if (onMaxImpression) onMaxImpression(info);
  };
  h.onClicked = [](const std::string&, const AdInfo& info) {
    if (onMaxAdClicked) onMaxAdClicked(info);
  };
  max().setHandlers(AdFormat::Interstitial, std::move(h));
}

// A video passes through onDisplayed, onRewardReceived and onHidden. The middle one only marks the
// reward as earned and the last one pays it, so the game's callback runs when the ad has left the
// screen.
void MaxAdManager::InitializeRewardedAds() {
  Ref<MaxAdManager> self(this);
  AdHandlers h;
  h.onLoaded = [self](const std::string&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info("Rewarded ad loaded");
    m->rewardedRetryAttempt = 0;
    m->reportAppsFlyer("af_Rewarded_Api_called", "Rewarded", "Loaded");
  };
  h.onLoadFailed = [self](const std::string&, const AdError& e) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info(std::string("Rewarded ad failed to load with error code: ") + adErrorCodeName(e.code));
    ++m->rewardedRetryAttempt;
    m->invoke(retryDelay(m->rewardedRetryAttempt), [m] { m->LoadRewardedAd(); });
    m->isShowingAd = true;
    m->reportAppsFlyer("af_rewarded_Failed", "Rewarded", "Failed");
  };
  h.onDisplayFailed = [self](const std::string&, const AdError& e, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info(std::string("Rewarded ad failed to display with error code: ") + adErrorCodeName(e.code));
    // Drops a leftover mark, so a later video cannot be paid for this one.
    m->rewardEarned_ = false;
    m->fullScreenOpen_ = false;
    m->LoadRewardedAd();
    m->isShowingAd = true;
    // The player asked for a video and none came: say so, as when none was ready.
    Toast::show(kNoVideo);
  };
  h.onDisplayed = [self](const std::string&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info("Rewarded ad displayed");
    m->fullScreenOpen_ = true;
    m->isShowingAd = true;
    m->reportAppsFlyer("af_rewarded_Display", "Rewarded", "Display");
  };
  h.onClicked = [self](const std::string&, const AdInfo& info) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info("Rewarded ad clicked");
    m->isShowingAd = true;
    if (onMaxAdClicked) onMaxAdClicked(info);
  };
  h.onRewardReceived = [self](const std::string&, const AdReward&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    Log::info("Rewarded ad received reward");
    m->isShowingAd = true;
    // Only a mark; calling runReward here as well would pay the same video twice, once now and
    // once in onHidden.
    m->rewardEarned_ = true;
  };
  h.onHidden = [self](const std::string&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    // Pay only a video watched to its reward: a player who closes early gets nothing.
    if (m->rewardEarned_)
      m->runReward("max Done Reward", "max Reward null");
    else
      Log::info("Rewarded ad closed before its reward; nothing granted");
    // Cleared after the decision above, so the next video starts unearned.
    m->rewardEarned_ = false;
    m->fullScreenOpen_ = false;
    Log::info("Rewarded ad dismissed");
    // Fetches the next video now, so that IsRewardReady can become true again before the player
    // asks.
    m->LoadRewardedAd();
    m->invoke(5.0f, [m] { m->ResetAdShowVar(); });
    m->isShowingAd = true;
  };
  h.onRevenuePaid = [](const std::string&, const AdInfo& info) {
    Log::info("Rewarded ad revenue paid");
    if (onMaxRevenuePaid) onMaxRevenuePaid(info);
    if (onMaxImpression) onMaxImpression(info);
  };
  max().setHandlers(AdFormat::Rewarded, std::move(h));
}

void MaxAdManager::InitializeBannerAds() {
  Ref<MaxAdManager> self(this);
  AdHandlers h;
  h.onLoaded = [self](const std::string&, const AdInfo&) {
    Log::info("Banner ad loaded");
    // InvokeBanner and GPInvokeBanner read this flag to choose between the MAX banner and AdMob's.
    if (MaxAdManager* m = self.get()) m->IsMaxBannerLoaded = true;
  };
  h.onLoadFailed = [self](const std::string&, const AdError& e) {
    Log::info(std::string("Banner ad failed to load with error code: ") + adErrorCodeName(e.code));
    // Also undoes an earlier success: after a later failed load the next choice goes to AdMob.
    if (MaxAdManager* m = self.get()) m->IsMaxBannerLoaded = false;
  };
  h.onClicked = [self](const std::string&, const AdInfo& info) {
    Log::info("OnBannerAdClickedEvent");
    Log::info("Banner ad clicked");
    if (MaxAdManager* m = self.get()) m->isShowingAd = true;
    if (onMaxAdClicked) onMaxAdClicked(info);
  };
  h.onRevenuePaid = [](const std::string&, const AdInfo& info) {
    Log::info("Banner ad revenue paid");
    if (onMaxRevenuePaid) onMaxRevenuePaid(info);
    if (onMaxImpression) onMaxImpression(info);
  };
  // Handlers go in before the view is created, so the result of its first load is not missed.
  max().setHandlers(AdFormat::Banner, std::move(h));
  max().createAdView(AdFormat::Banner, unit(AdFormat::Banner), AdViewPosition::BottomCenter);
}

// Works like the banner set-up, but the view sits at the top centre and its load result goes to
// MrecLoaded, which ShowMRec and ShowStarterMrec read.
void MaxAdManager::InitializeMRecAds() {
  Ref<MaxAdManager> self(this);
  AdHandlers h;
  h.onLoaded = [self](const std::string&, const AdInfo&) {
    Log::info("MRec ad loaded");
    if (MaxAdManager* m = self.get()) m->MrecLoaded = true;
  };
  h.onLoadFailed = [self](const std::string&, const AdError& e) {
    Log::info(std::string("MRec ad failed to load with error code: ") + adErrorCodeName(e.code));
    if (MaxAdManager* m = self.get()) m->MrecLoaded = false;
  };
  h.onClicked = [self](const std::string&, const AdInfo& info) {
    Log::info("OnMRecAdClickedEvent");
    Log::info("MRec ad clicked");
    if (MaxAdManager* m = self.get()) m->isShowingAd = true;
    if (onMaxAdClicked) onMaxAdClicked(info);
  };
  h.onRevenuePaid = [](const std::string&, const AdInfo& info) {
    Log::info("MRec ad revenue paid");
    if (onMaxRevenuePaid) onMaxRevenuePaid(info);
    if (onMaxImpression) onMaxImpression(info);
  };
  max().setHandlers(AdFormat::MRec, std::move(h));
  max().createAdView(AdFormat::MRec, unit(AdFormat::MRec), AdViewPosition::TopCenter);
}

void MaxAdManager::registerAppOpenHandlers() {
  Ref<MaxAdManager> self(this);
  AdHandlers h;
  h.onDisplayed = [self](const std::string&, const AdInfo&) {
    if (MaxAdManager* m = self.get()) m->fullScreenOpen_ = true;
  };
  h.onHidden = [self](const std::string&, const AdInfo&) {
    MaxAdManager* m = self.get();
    if (!m) return;
    m->fullScreenOpen_ = false;
    // Asks MAX directly, not through InvokeAppOpen, whose priority flag could send the request to
    // AdMob; this refills the network whose ad was just used.
    m->max().loadAd(AdFormat::AppOpen, m->unit(AdFormat::AppOpen));
  };
  h.onDisplayFailed = [self](const std::string&, const AdError&, const AdInfo&) {
    if (MaxAdManager* m = self.get()) m->fullScreenOpen_ = false;
  };
  h.onClicked = [](const std::string&, const AdInfo& info) {
    if (onMaxAdClicked) onMaxAdClicked(info);
  };
  h.onRevenuePaid = [](const std::string&, const AdInfo& info) {
    if (onMaxImpression) onMaxImpression(info);
  };
  max().setHandlers(AdFormat::AppOpen, std::move(h));
}

// ---- rewarded ----

void MaxAdManager::runReward(const char* done, const char* null) {
  // A request may come with an empty callback, and calling an empty std::function would throw.
  if (!reWard) {
    Log::info(null);
    return;
  }
  Log::info(done);
  // A copy: the reward may ask for the next video, which replaces reWard while it runs.
  std::function<void()> reward = reWard;
  reward();
}

// Pays as soon as AdMob's event arrives. It does not look at rewardEarned_, which tracks MAX
// videos only.
void MaxAdManager::AdmobDoneReward() { runReward("admob Done Reward", "admob Reward null"); }

bool MaxAdManager::adsServed() {
  MaxAdManager* ads = Instance.get();
  return ads && !ads->disableAllAds36;
}

// Writes seconds only on success, so a caller's default survives a bad text. "60" gives 60 and
// "060" too, while "9", "-60" and "12.5" are refused. The limit of nine digits keeps the value at
// 999999999 or less, which fits an int, so stoi cannot throw out of range.
bool MaxAdManager::parseAdInterval(const std::string& text, int& seconds) {
  // Digits only: a sign, a point or a trailing letter means the value was not meant as seconds.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int value = std::stoi(text);
  if (value < 10) return false;
  seconds = value;
  return true;
}

int MaxAdManager::adIntervalSeconds(int fallback) {
  int seconds = fallback;
  // The null test comes first in the condition, so the string is read only when a service exists.
  if (MaxAdManager* ads = Instance.get(); ads && parseAdInterval(ads->_gamePlayAdTimeString, seconds)) return seconds;
  return fallback;
}

void MaxAdManager::rewardedOrFree(std::function<void()> reward) {
  // adsServed has just found Instance non-null, so it can be used here without another test.
  if (adsServed()) Instance->ShowRewardedAd(std::move(reward));
  else if (reward) reward();
}

void MaxAdManager::ShowRewardedAd(std::function<void()> toCall) {
  // Tops up a timer that is about to run out: 8 s left become 18, while 11 s stay 11. Both the
  // hook and the pointer it returns may be null.
  if (gamePlayAdTimeLeft)
    if (int* left = gamePlayAdTimeLeft(); left && *left <= 10) *left += 10;
  isShowingAd = true;
  canShowAd = false;
  // Replaces the callback of an earlier request; there is one slot, so only the newest request can
  // be paid.
  reWard = std::move(toCall);
  AdmobManager* admob = admobManager.get();
  // Written to the field itself, so the AdMob priority stays off after this call until something
  // sets it again.
  if (disableAdmobAds) admobRewardedPriorty = false;
  // AdMob is tried first here and MAX second; the path further down turns the order round.
  if (admobRewardedPriorty) {
    if (admob && admob->checkadmobrewraded()) {
      admob->ShowRewardedAd();
    } else if (IsRewardReady()) {
      // Cleared before the video opens, so that a mark from an earlier one cannot pay for a video
      // closed too soon.
      rewardEarned_ = false;
      max().showAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
    } else {
      Toast::show(kNoVideo);
    }
    return;
  }
  if (IsRewardReady()) {
    Log::info("Showing Rewarded Ad");
    rewardEarned_ = false;
    max().showAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
  } else if (!(admob && admob->checkadmobrewraded())) {
    Toast::show(kNoVideo);
  } else {
    // admob is non-null here, because the branch above has taken the case without a manager.
    Log::info("Rewarded Ad not ready");
    if (!disableAdmobAds) admob->ShowRewardedAd();
  }
}

// One ready network is enough, in spite of the name.
bool MaxAdManager::isBothRewardReady() {
  AdmobManager* admob = admobManager.get();
  if (admob && admob->checkadmobrewraded()) return true;
  return IsRewardReady();
}

bool MaxAdManager::IsRewardReady() { return max().isAdReady(AdFormat::Rewarded, unit(AdFormat::Rewarded)); }

// ---- interstitials ----

void MaxAdManager::ShowGamePlayInterstitial() {
  if (disableAllAds36 || !max().isNetworkReachable()) return;
  // Set before the ad opens: should the ad itself pause and resume the app, appopenOn must not
  // take that for the player coming back.
  isShowingAd = true;
  AdmobManager* admob = admobManager.get();
  const bool maxReady = max().isAdReady(AdFormat::Interstitial, unit(AdFormat::Interstitial));
  // With the priority set, MAX goes first and AdMob is the fallback; otherwise the order below
  // applies, where disableAdmobAds skips straight to MAX.
  if (gamePlayMaxPriorty) {
    if (maxReady) {
      Log::info("Showing...");
      max().showAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));
    } else if (admob && admob->isInterstitialAvailable()) {
      Log::info("Showing...");
      admob->ShowAdmobInterstitial();
    }
    return;
  }
  if (!disableAdmobAds && admob && admob->isInterstitialAvailable()) {
    Log::info("Showing...");
    admob->ShowAdmobInterstitial();
  } else if (maxReady) {
    Log::info("Showing...");
    max().showAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));
  }
}

void MaxAdManager::ShowMainMenuInterstitial() {
  if (disableAllAds36 || !max().isNetworkReachable()) return;
  isShowingAd = true;
  AdmobManager* admob = admobManager.get();
  const bool maxReady = max().isAdReady(AdFormat::Interstitial, unit(AdFormat::Interstitial));
  // Lasts beyond this call, as in ShowRewardedAd: menu places then go to MAX first until the flag
  // is set again.
  if (disableAdmobAds) mainMenuAdmobPriorty = false;
  if (mainMenuAdmobPriorty) {
    if (admob && admob->isInterstitialAvailable()) {
      admob->ShowAdmobInterstitial();
    } else if (maxReady) {
      // MAX stands in because AdMob had nothing ready, so AdMob is asked for an ad that a later
      // menu visit can use.
      if (admob) admob->RequestInterstitial();
      Log::info("Showing Max Inter...");
      max().showAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));
    }
    return;
  }
  if (maxReady) {
    Log::info("Showing...");
    max().showAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));
  } else if (admob && admob->isInterstitialAvailable()) {
    admob->ShowAdmobInterstitial();
  }
}

// ---- banners and MREC ----

void MaxAdManager::InvokeBanner() {
  if (disableAllAds36 || !enableStarterBanner) return;
  // MAX needs both its priority and a loaded banner; when either is lacking, AdMob's top banner is
  // shown.
  if (maxTopBannerPriorty && IsMaxBannerLoaded)
    ShowBanner();
  else if (AdmobManager* a = admobManager.get())
    a->ShowMMTopBanner();
}

void MaxAdManager::ShowBanner() {
  if (disableAllAds36 || disableAllBanners) return;
  // The usual case after LoadAllAds. Before that the view does not exist yet, so it is created
  // below and shown 1 s later by DelayForBanner.
  if (isBannerInitialize) {
    max().showAdView(AdFormat::Banner, unit(AdFormat::Banner));
    return;
  }
  InitializeBannerAds();
  isBannerInitialize = true;
  invoke(1.0f, [this] { DelayForBanner(); });
}

void MaxAdManager::DelayForBanner() { max().showAdView(AdFormat::Banner, unit(AdFormat::Banner)); }

void MaxAdManager::GPInvokeBanner() {
  if (disableAllAds36 || disableAllBanners) return;
  // Clears the banners of both networks first, since the choice below may differ from the one made
  // last time and two would then be up together.
  HideBanner();
  AdmobManager* admob = admobManager.get();
  // With the starting flags, GPmaxTopBannerPriorty1 and isHidecollapsbanner both false, the
  // collapsible banner is chosen.
  if (GPmaxTopBannerPriorty1) {
    if (IsMaxBannerLoaded)
      ShowBanner();
    else if (admob)
      admob->ShowMMTopBanner();
  } else if (!isHidecollapsbanner) {
    Log::info("Showing Collapsable");
    Showcollasbanner();
  } else if (admob) {
    admob->ShowMMTopBanner();
  }
}

void MaxAdManager::Showcollasbanner() {
  if (disableAllAds36) return;
  // Repeats the hiding when GPInvokeBanner is the caller, but is needed when this method is called
  // on its own.
  HideBanner();
  AdmobManager* admob = admobManager.get();
  // For the log only; the collapsible banner is requested below whether or not it has loaded.
  Log::info(std::string("Collapsible Available: ") + truth(admob && admob->isCollapsibleBannerLoaded));
  if (admob) admob->ShowCollapsibleBanner();
}

void MaxAdManager::showCollapsible() {
  Log::info("Show Collapsible");
  if (AdmobManager* a = admobManager.get()) a->ShowCollapsibleBanner();
}

// Hides the MAX banner and both AdMob kinds, so callers need not know which one is up. The MAX
// MREC is a separate view and stays.
void MaxAdManager::HideBanner() {
  Log::info("HidingBanner");
  max().hideAdView(AdFormat::Banner, unit(AdFormat::Banner));
  if (AdmobManager* a = admobManager.get()) {
    a->HideBanner();
    a->HideCollapsibleBanner();
  }
}

void MaxAdManager::ShowMRec() {
  // Stands before the off switches, so banners already up go away even when no MREC may follow.
  HideBanner();
  if (disableAllAds36 || disableAllBanners) return;
  AdmobManager* admob = admobManager.get();
  // AdMob serves the MREC when MAX lacks the priority, and also when MAX has it but its view has
  // not loaded.
  if (!maxBigBannerPriorty) {
    Log::info("Max proro");
    if (admob) admob->ShowBigBanner();
  } else if (MrecLoaded) {
    max().showAdView(AdFormat::MRec, unit(AdFormat::MRec));
  } else if (admob) {
    admob->ShowBigBanner();
  }
  // The MREC can share the screen with a banner: enableMaxpanelTopBanner takes the MAX one,
  // otherwise GPInvokeBanner chooses by its own flags.
  if (enabletopbanner) {
    Log::info("Show abmmer True");
    if (enableMaxpanelTopBanner)
      ShowBanner();
    else
      GPInvokeBanner();
  }
}

// Picks the network as ShowMRec does, but leaves the banners as they are and adds none.
void MaxAdManager::ShowStarterMrec() {
  if (disableAllAds36 || disableAllBanners) return;
  if (maxBigBannerPriorty && MrecLoaded) {
    max().showAdView(AdFormat::MRec, unit(AdFormat::MRec));
    return;
  }
  if (!maxBigBannerPriorty) Log::info("Max proro");
  if (AdmobManager* a = admobManager.get()) a->ShowBigBanner();
}

// Tests no flag, so an MREC shown earlier can still be removed after ads are switched off.
void MaxAdManager::HideMRec() {
  max().hideAdView(AdFormat::MRec, unit(AdFormat::MRec));
  if (AdmobManager* a = admobManager.get()) a->HideBigBanner();
}

// Goes by isBannerShowing, which starts false, so the first call shows the banner and the second
// hides it.
void MaxAdManager::ToggleBannerVisibility() {
  if (isBannerShowing)
    max().hideAdView(AdFormat::Banner, unit(AdFormat::Banner));
  else
    max().showAdView(AdFormat::Banner, unit(AdFormat::Banner));
  isBannerShowing = !isBannerShowing;
}

void MaxAdManager::ToggleMRecVisibility() {
  if (isMRecShowing)
    max().hideAdView(AdFormat::MRec, unit(AdFormat::MRec));
  else
    max().showAdView(AdFormat::MRec, unit(AdFormat::MRec));
  isMRecShowing = !isMRecShowing;
}

// ---- app-open ----

void MaxAdManager::InvokeAppOpen() {
  if (disableAllAds36) return;
  Log::info(std::string("maxAppOpenPriorty ") + truth(maxAppOpenPriorty));
  // Only the network with the priority is asked to load an ad.
  if (maxAppOpenPriorty)
    max().loadAd(AdFormat::AppOpen, unit(AdFormat::AppOpen));
  else
    AppOpenAdManager::Instance().LoadAd();
}

void MaxAdManager::ShowAppOpen() {
  if (disableAllAds36) return;
  isShowingAd = true;
  // With AdMob off, MAX takes the priority, and keeps it after this call.
  if (disableAdmobAds) maxAppOpenPriorty = true;
  // Without the MAX priority only AppOpenAdManager is used, and only if it holds an ad; MAX is not
  // tried as a fallback.
  if (!maxAppOpenPriorty) {
    if (AppOpenAdManager::Instance().hasAd()) AppOpenAdManager::Instance().ShowAd();
    return;
  }
  if (max().isAdReady(AdFormat::AppOpen, unit(AdFormat::AppOpen)))
    max().showAd(AdFormat::AppOpen, unit(AdFormat::AppOpen));
  else
    AppOpenAdManager::Instance().ShowAd();
}

// Follows the choice in ShowAppOpen: a ready MAX ad counts only while MAX has the priority,
// whereas an ad held by AppOpenAdManager counts in both cases.
bool MaxAdManager::appOpenLoaded() {
  if (maxAppOpenPriorty && max().isAdReady(AdFormat::AppOpen, unit(AdFormat::AppOpen))) return true;
  return AppOpenAdManager::Instance().hasAd();
}

void MaxAdManager::ShowAppOpenAtStartUp(float withinSeconds) {
  if (disableAllAds36) return;
  startRoutine(appOpenAtStartUp(withinSeconds));
}

Routine MaxAdManager::appOpenAtStartUp(float withinSeconds) {
  // Checks once per frame, the first time before any waiting, so an ad already loaded shows at
  // once. Unscaled time keeps the limit in real seconds even if the game's time is frozen.
  for (float waited = 0; waited <= withinSeconds; waited += Time::unscaledDeltaTime) {
    // It greets the player on the start-up screens only: once the menu is up the player can act,
    // and an ad then would land on whatever they reach for first, so it is dropped.
    Scene* active = SceneManager::GetActiveScene();
    // Tested before the ad on each pass, so an ad that loads in the frame the scene changes is
    // still dropped. A null active scene counts as moved on.
    if (!(active && active->buildIndex() == 0)) {
      Log::info("App open at start-up: the player has moved on; dropped");
      co_return;
    }
    if (appOpenLoaded()) {
      Log::info("App open at start-up");
      ShowAppOpen();
      co_return;
    }
    co_await nextFrame();
  }
  Log::info("App open at start-up: no ad loaded in time");
}

void MaxAdManager::OnApplicationPause(bool paused) {
  // Acts on the return only, and disableAppOpenForground starts true, so nothing happens here
  // until that flag is cleared.
  if (paused || disableAppOpenForground) return;
  Scene* active = SceneManager::GetActiveScene();
  // The scene with build index 0 is left to ShowAppOpenAtStartUp, which works only there;
  // otherwise both could show an ad.
  if (active && active->buildIndex() == 0) return;
  appopenOn();
}

void MaxAdManager::appopenOn() {
  Log::info(" before appopen onpuased activity");
  if (disableAllAds36) return;
  // A set flag means another ad was requested or shown recently, so this return is not greeted.
  if (!isShowingAd) {
    Log::info("appopen onpuased activity");
    ShowAppOpen();
  }
  // Runs on both paths: it ends the quiet time that an earlier ad began, or the one ShowAppOpen
  // has just begun.
  ResetAdShowVar();
}

// ---- other ----

void MaxAdManager::ResetAdShowVar() { startRoutine(resetDone()); }

Routine MaxAdManager::resetDone() {
  // Real time, so a frozen game does not hold the flag longer.
  co_await realtime(5.0f);
  // Read after the wait, so an ad that opened meanwhile counts. When that is an interstitial or a
  // rewarded video, its onHidden starts a new reset.
  if (!fullScreenOpen_) isShowingAd = false;
}

void MaxAdManager::ShowAdWithGame() {
  isShowingAd = true;
  if (!max().isNetworkReachable()) {
    Log::info("Not Connected to Internet");
    return;
  }
  // Additive loading keeps the current scene under the wheel, so closing the wheel needs to unload
  // only its own scene.
  if (!SceneManager::LoadScene("LuckyWheel", LoadSceneMode::Additive))
    Log::error("Exception    the scene LuckyWheel is not in this build");
}

}  // namespace flurry
