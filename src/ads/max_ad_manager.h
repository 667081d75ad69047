#pragma once
// The one facade through which the game asks for ads: rewarded videos with a reward callback,
// interstitials at menu and gameplay places, banners, the MREC and app-open ads. It drives the
// MAX client itself and AdMob through AdmobManager / AppOpenAdManager; per format a priority flag
// says which network is tried first, the other one is the fallback. It also holds the remote
// flags the rest of the game reads, and decides whether an app-open ad greets the player coming
// back to the game. Made at start-up and kept across every scene load.
#include <functional>
#include <string>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/listener_list.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace flurry {

class AdmobManager;

class MaxAdManager : public Component {
 public:
  /// The service; set when it is made (the newest one made wins).
  static inline Ref<MaxAdManager> Instance;

  /// Seconds left on the gameplay ad timer, or null when no timer runs. The gameplay ad timer
  /// installs it; a rewarded request adds 10 s to a timer with 10 s or less left.
  static inline std::function<int*()> gamePlayAdTimeLeft;
  /// Revenue report of a paid MAX impression (interstitial, rewarded, banner, MREC), installed by
  /// the revenue analytics; unset reports nothing.
  static inline std::function<void(const AdInfo&)> onMaxRevenuePaid;
  /// Impression record of a paid MAX ad of any format (app-open included); unset: none.
  static inline std::function<void(const AdInfo&)> onMaxImpression;
  /// Click record of a MAX ad; unset: none.
  static inline std::function<void(const AdInfo&)> onMaxAdClicked;

  /// Switches every ad off for this run of the app (--ads-off), as the remote flag would.
  static inline bool disableAllAdsThisRun = false;

  // Remote flags: starting values until the remote configuration writes them.
  bool disableAllAds36 = false;
  bool disableAdmobAds = false;
  bool admobRewardedPriorty = false;
  bool mainMenuAdmobPriorty = true;
  bool gamePlayMaxPriorty = true;
  bool maxAppOpenPriorty = false;
  bool maxTopBannerPriorty = true;
  bool GPmaxTopBannerPriorty1 = false;
  bool maxBigBannerPriorty = false;
  bool isHidecollapsbanner = false;
  bool disableAllBanners = false;
  bool disableAppOpenForground = true;
  bool showInterOnRampComp = false;
  bool showinteronplaybutton = false;
  bool showDirectInterAd = false;
  bool showCrossPromo = true;
  bool showLobbyInterstitial = true;
  bool isrussianlangdisabled = false;
  std::string _gamePlayAdTimeString = "60";

  // Settings of the scene object.
  bool enableStarterBanner = true;
  bool enabletopbanner = false;
  bool enableMaxpanelTopBanner = true;

  // State.
  Ref<AdmobManager> admobManager;
  bool IsMaxBannerLoaded = false;
  bool MrecLoaded = false;
  bool isBannerInitialize = false;
  bool isBannerShowing = false;
  bool isMRecShowing = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  std::function<void()> reWard;
  bool isShowingAd = false;
  bool canShowAd = true;

  /// Becomes Instance and keeps its object across loads.
  void Awake() override;
  /// Starts the MAX client 1 s later and listens for AdMob's earned rewards.
  void Start() override;
  void OnDestroy() override;
  /// Coming back to the game may show an app-open ad (not within 5 s of another ad).
  void OnApplicationPause(bool paused) override;

  // Rewarded.
  /// Ads are served: the service is there and not switched off remotely.
  static bool adsServed();
  /// Runs `reward` behind a rewarded video when ads are served, else at once (the rule every
  /// caller of a rewarded video keeps). No video: the toast says so and nothing runs.
  static void rewardedOrFree(std::function<void()> reward);
  /// The seconds between gameplay interstitials as every reader (the race's ad timer, the lobby)
  /// takes them: "_gamePlayAdTimeString" when it is a whole number from 10 up, else `fallback`
  /// (also with no ad service). A fraction, 0, a negative or letters never reach a timer.
  static int adIntervalSeconds(int fallback);
  /// Whether `text` is an interval the timers accept (a whole decimal number from 10 up) and
  /// its value in `seconds`.
  static bool parseAdInterval(const std::string& text, int& seconds);
  /// Shows a rewarded video; `toCall` runs when a MAX video watched to its reward closes, or
  /// when AdMob reports the reward. With no video, the toast says so and it never runs.
  void ShowRewardedAd(std::function<void()> toCall);
  /// An AdMob video can be shown, else whether the MAX one is ready.
  bool isBothRewardReady();
  /// The MAX rewarded video is ready.
  bool IsRewardReady();
  // Interstitials.
  /// An interstitial at a gameplay place; silent when none is ready.
  void ShowGamePlayInterstitial();
  /// An interstitial at a menu place; silent when none is ready.
  void ShowMainMenuInterstitial();
  // Banners and MREC.
  void InvokeBanner();
  void GPInvokeBanner();
  void MMInvokeBanner() { GPInvokeBanner(); }
  void ShowBanner();
  void Showcollasbanner();
  void showCollapsible();
  void HideBanner();
  void ShowMRec();
  void ShowStarterMrec();
  void HideMRec();
  void ToggleBannerVisibility();
  void ToggleMRecVisibility();
  // App-open.
  void ShowAppOpen();
  void InvokeAppOpen();
  /// The start-up's app-open ad: shown as soon as one has loaded, unless the player starts a race
  /// first or `withinSeconds` of real time pass (a cold start asks before any ad could load).
  void ShowAppOpenAtStartUp(float withinSeconds = 8.0f);
  // Other.
  /// Clears isShowingAd 5 s of real time from now (unless a MAX ad has the screen then).
  void ResetAdShowVar();
  /// Opens the "LuckyWheel" scene on top (the ad test screen's button).
  void ShowAdWithGame();

  // Start-up steps, in the order they run.
  void InitMaxNetwork();
  void LoadAllAds();
  void InvokeRewarded();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void InvokeInter();
  void LoadInterstitial();
  void LoadRewardedAd();
  void AdmobDoneReward();

  /// The retry wait after `attempts` consecutive load failures: 2^min(6, attempts) seconds.
  static float retryDelay(int attempts);

 private:
  AdClient& max() const;
  const std::string& unit(AdFormat f) const;
  void registerAppOpenHandlers();
  void appopenOn();
  Routine resetDone();
  Routine appOpenAtStartUp(float withinSeconds);
  bool appOpenLoaded();
  void DelayForBanner();
  void reportAppsFlyer(const char* event, const char* category, const char* action);
  void runReward(const char* done, const char* null);

  ListenerId admobRewardListener_ = 0;
  // The rewarded video on screen reported its reward; only then does closing it pay.
  bool rewardEarned_ = false;
  // A MAX full-screen ad has the screen: a reset that comes due meanwhile leaves isShowingAd set,
  // so the return from that ad greets nobody with an app-open ad.
  bool fullScreenOpen_ = false;
};

}  // namespace flurry
