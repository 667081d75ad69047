/*
 * Drives the AdMob ads through one shared client: calls go out to it, and results come back
 * through handlers registered in Awake. For the interstitial and the rewarded video, a request
 * sets a loading flag, the loaded handler stores the ad, showing it empties the slot, and closing
 * it or failing to open it requests the next. Banners are views that are created once, then shown
 * and hidden, with a flag for each that is checked against the client before reuse. The handlers
 * also pass revenue, clicks and the showing state on to analytics and the MAX ad service.
 */
#include "ads/admob_manager.h"

#include "ads/ads_ids.h"
#include "ads/analytics_revenue_ads.h"
#include "ads/app_open_ad_manager.h"
#include "ads/max_ad_manager.h"
#include "ads/solar_config.h"
#include "platform/analytics.h"
#include "platform/log.h"

namespace flurry {

namespace {
void appsFlyer(const char* event, const char* category, const char* action) {
  Analytics::record(AnalyticsSink::AppsFlyer, event, {{"category", category}, {"action", action}});
}
void serviceShowing() {
  if (MaxAdManager* m = MaxAdManager::Instance.get()) m->isShowingAd = true;
}
// Clears the showing state five seconds after an ad closes, not at once. The delayed call holds a
// Ref and tests it, because the MAX manager may be destroyed within that time.
void serviceResetLater() {
  if (MaxAdManager* m = MaxAdManager::Instance.get()) {
    Ref<MaxAdManager> ref(m);
    m->invoke(5.0f, [ref] {
      if (ref) ref->ResetAdShowVar();
    });
  }
}
// Prints the amount in micros, unconverted: 2500000 with currency EUR reads "paid 2500000 EUR."
// and stands for 2.5 euros.
std::string paidLine(const char* what, const AdInfo& v) {
  return std::string(what) + " paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".";
}
// Names only the network and format. This text goes to the log, where the ad unit must not appear.
std::string response(const AdInfo& i) { return "{network: " + i.networkName + ", format: " + i.adFormat + "}"; }
}  // namespace

AdClient& AdmobManager::client() const { return admobClient(); }

// Starts the client and registers the handlers but loads no ad. The first load comes from a later
// request, availability check or show call.
void AdmobManager::Awake() {
  // The sandbox already answers on the main thread, from the frame loop, as AdMob is told to.
  client().initialize("admob", {});
  registerInterstitialHandlers();
  registerRewardedHandlers();
  registerBannerHandlers();
}

// ---- interstitial ----

void AdmobManager::registerInterstitialHandlers() {
  // The handlers are handed to the client and may run after this component is destroyed, so they
  // capture a Ref and test it instead of using this.
  Ref<AdmobManager> self(this);
  AdHandlers h;
  h.onLoaded = [self](const std::string& unit, const AdInfo& info) {
    AdmobManager* a = self.get();
    if (!a) return;
    // Both outcomes of a load must clear this flag, because while it is set RequestInterstitial
    // returns without doing anything.
    a->interstitialLoading_ = false;
    Log::info("Interstitial ad loaded with response : " + response(info));
    a->interstitial = AdmobAd{unit, response(info)};
  };
  // A failed load is not retried here. The slot stays empty until the next request or availability
  // check starts another load, so a lost connection causes no loop of requests.
  h.onLoadFailed = [self](const std::string&, const AdError& e) {
    AdmobManager* a = self.get();
    if (!a) return;
    a->interstitialLoading_ = false;
    Log::info("interstitial ad failed to load an ad with error : " + e.message);
  };
  h.onRevenuePaid = [](const std::string&, const AdInfo& v) {
    Log::info(paidLine("Interstitial ad", v));
    AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(v);
    SolarConfig::TrackAdPaid_Admob("Interstitial", v);
  };
  h.onDisplayed = [](const std::string&, const AdInfo&) {
    Log::info("Interstitial ad full screen content opened.");
    Log::info("Interstitial ad recorded an impression.");
    serviceShowing();
    appsFlyer("af_interstitial_Api_Called", " interstitial", "loaded");
  };
  h.onClicked = [](const std::string&, const AdInfo&) {
    Log::info("Interstitial ad was clicked.");
    SolarConfig::TrackAdClick_Admob("Interstitial");
  };
  // Marks the service as showing once more, starts loading the next ad, then schedules the reset,
  // so the state stays set for a few seconds after the ad has gone.
  h.onHidden = [self](const std::string&, const AdInfo&) {
    Log::info("Interstitial ad full screen content closed.");
    serviceShowing();
    if (AdmobManager* a = self.get()) a->RequestInterstitial();
    serviceResetLater();
  };
  h.onDisplayFailed = [self](const std::string&, const AdError& e, const AdInfo&) {
    Log::info("Interstitial ad failed to open full screen content with error : " + e.message);
    if (AdmobManager* a = self.get()) a->RequestInterstitial();
    appsFlyer("af_interstitial_failed", " interstitial", "FailedToLoad");
  };
  client().setHandlers(AdFormat::Interstitial, std::move(h));
}

// Replaces the current ad even if it could still be shown. Callers that want to keep a ready one
// go through isInterstitialAvailable first.
void AdmobManager::RequestInterstitial() {
  if (interstitialLoading_) return;
  // The discard needs the stored unit, so it has to come before the reset.
  if (interstitial) client().discardAd(AdFormat::Interstitial, interstitial->unit);
  interstitial.reset();
  Log::info("Loading the interstitial ad.");
  // Set before loadAd, so that a handler answering during the call would still have the last word
  // on the flag.
  interstitialLoading_ = true;
  client().loadAd(AdFormat::Interstitial, AdsIDS::admobInterAdID());
}

// An ad that is held but no longer ready counts as missing: it is discarded and a new load starts.
// While a load is under way this only returns false.
bool AdmobManager::isInterstitialAvailable() {
  if (interstitial && client().isAdReady(AdFormat::Interstitial, interstitial->unit)) return true;
  RequestInterstitial();
  return false;
}

void AdmobManager::ShowAdmobInterstitial() {
  Log::info(std::string("Is Inter Null    ") + (interstitial ? "InterstitialAd" : "null"));
  if (interstitial && client().isAdReady(AdFormat::Interstitial, interstitial->unit)) {
    // The unit is copied because the reset destroys the stored string. Emptying the slot before
    // showing means a second call can't show the same ad again, and the reload after closing has
    // nothing old to discard.
    const std::string unit = interstitial->unit;
    interstitial.reset();
    client().showAd(AdFormat::Interstitial, unit);
  } else {
    RequestInterstitial();
  }
}

// ---- rewarded ----

void AdmobManager::registerRewardedHandlers() {
  // A Ref again, for the same reason as with the interstitial.
  Ref<AdmobManager> self(this);
  AdHandlers h;
  h.onLoaded = [self](const std::string& unit, const AdInfo& info) {
    AdmobManager* a = self.get();
    if (!a) return;
    a->rewardedLoading_ = false;
    Log::info("Rewarded ad loaded with response : " + response(info));
    a->rewardedAd = AdmobAd{unit, response(info)};
  };
  h.onLoadFailed = [self](const std::string&, const AdError& e) {
    AdmobManager* a = self.get();
    if (!a) return;
    a->rewardedLoading_ = false;
    Log::info("rewarded ad failed to load an ad with error : " + e.message);
  };
  h.onRevenuePaid = [](const std::string&, const AdInfo& v) {
    Log::info(paidLine("Rewarded ad", v));
    AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(v);
    SolarConfig::TrackAdPaid_Admob("Rewarded", v);
  };
  h.onDisplayed = [](const std::string&, const AdInfo&) {
    Log::info("Rewarded ad full screen content opened.");
    Log::info("Rewarded ad recorded an impression.");
    serviceShowing();
    appsFlyer("af_rewarded_Api_Called", "rewarded", "Displayed");
  };
  h.onClicked = [](const std::string&, const AdInfo&) {
    Log::info("Rewarded ad was clicked.");
    SolarConfig::TrackAdClick_Admob("Rewarded");
  };
  // The reward is announced when the network reports it, not when the video closes, so a video
  // closed without this event earns nothing.
  h.onRewardReceived = [](const std::string&, const AdReward&, const AdInfo&) {
    Log::info("Rewarded Ad is Showing");
    OnRewardedAdCompletedEvent.invoke();
  };
  // Closing only reloads and schedules the reset. It must not grant the reward, which has its own
  // event.
  h.onHidden = [self](const std::string&, const AdInfo&) {
    Log::info("Rewarded ad full screen content closed.");
    serviceShowing();
    if (AdmobManager* a = self.get()) a->RequestRewardBasedVideo();
    serviceResetLater();
  };
  h.onDisplayFailed = [self](const std::string&, const AdError& e, const AdInfo&) {
    Log::info("Rewarded ad failed to open full screen content with error : " + e.message);
    // A video that cannot open is loaded again, as the interstitial is.
    if (AdmobManager* a = self.get()) a->RequestRewardBasedVideo();
    appsFlyer("af_rewarded_failed", "rewarded", "Failed");
  };
  client().setHandlers(AdFormat::Rewarded, std::move(h));
}

// Follows the same steps as the interstitial request, with its own flag, so one load of each
// format can run side by side.
void AdmobManager::RequestRewardBasedVideo() {
  if (rewardedLoading_) return;
  if (rewardedAd) client().discardAd(AdFormat::Rewarded, rewardedAd->unit);
  rewardedAd.reset();
  Log::info("Loading the rewarded interstitial ad.");
  rewardedLoading_ = true;
  // The request's one keyword is the sample tag AdMob's guides use; the sandbox takes any.
  client().loadAd(AdFormat::Rewarded, AdsIDS::admobRewardedAdID());
}

bool AdmobManager::checkadmobrewraded() {
  if (rewardedAd && client().isAdReady(AdFormat::Rewarded, rewardedAd->unit)) return true;
  RequestRewardBasedVideo();
  return false;
}

// A true result from the check means rewardedAd is filled, which the next line depends on. The
// check is virtual, so an override that returns true must fill it too. When nothing is ready, the
// check has already started a load and this call shows nothing.
void AdmobManager::ShowRewardedAd() {
  if (!checkadmobrewraded()) return;
  const std::string unit = rewardedAd->unit;
  rewardedAd.reset();
  client().showAd(AdFormat::Rewarded, unit);
}

// ---- banners ----

void AdmobManager::registerBannerHandlers() {
  Ref<AdmobManager> self(this);
  // One set of handlers serves the three banner views, so the ad unit tells them apart.
  auto loaded = [self](const std::string& unit, const AdInfo& info) {
    Log::info("Banner view loaded an ad with response : " + response(info));
    AdmobManager* a = self.get();
    if (!a) return;
    // A unit that matches neither of the two named ones counts as the standard banner, so a
    // further banner would need its own branch here.
    if (unit == AdsIDS::collapsibleBannerID()) a->isCollapsibleBannerLoaded = true;
    else if (unit == AdsIDS::admboBigBannerID()) a->isBigBannerLoaded = true;
    else a->isBannerLoaded = true;
  };
  auto failed = [self](const std::string& unit, const AdError& e) {
    Log::info("Banner view failed to load an ad with error : " + e.message);
    AdmobManager* a = self.get();
    if (a && unit == AdsIDS::collapsibleBannerID()) a->isCollapsibleBannerLoaded = false;
  };
  auto paid = [](const std::string&, const AdInfo& v) {
    Log::info(paidLine("Banner view", v));
    AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(v);
    SolarConfig::TrackAdPaid_Admob("Banner", v);
  };
  auto clicked = [](const std::string&, const AdInfo&) {
    Log::info("Banner view was clicked.");
    serviceShowing();
    SolarConfig::TrackAdClick_Admob("Banner");
  };
  // The big banner uses the MRec format and the other two use Banner, so both formats need the
  // handlers. Each pass copies them into a new AdHandlers, as that object is then moved into the
  // client.
  for (AdFormat f : {AdFormat::Banner, AdFormat::MRec}) {
    AdHandlers h;
    h.onLoaded = loaded;
    h.onLoadFailed = failed;
    h.onRevenuePaid = paid;
    h.onClicked = clicked;
    client().setHandlers(f, std::move(h));
  }
}

void AdmobManager::ShowMMTopBanner() {
  // A view asked for before the client was up was never made: it is made now.
  admobBanner = admobBanner && client().hasAdView(AdFormat::Banner, AdsIDS::admobBannerID());
  // An existing view is only shown again. Creating it anew is left to the path below.
  if (admobBanner) {
    client().showAdView(AdFormat::Banner, AdsIDS::admobBannerID());
    return;
  }
  Log::info("Creating banner view");
  client().createAdView(AdFormat::Banner, AdsIDS::admobBannerID(), AdViewPosition::BottomCenter);
  // Asks the client whether the view really exists. If creation was refused the flag stays false,
  // and the next call tries again.
  admobBanner = client().hasAdView(AdFormat::Banner, AdsIDS::admobBannerID());
  Log::info("Loading banner ad.");
  // An AdMob banner view shows itself once loaded.
  client().showAdView(AdFormat::Banner, AdsIDS::admobBannerID());
}

void AdmobManager::HideBanner() {
  Log::info("Hide Center Top Banner");
  // Hiding keeps the view and its flag, so the next show reuses it. With no view there is nothing
  // to hide.
  if (admobBanner) client().hideAdView(AdFormat::Banner, AdsIDS::admobBannerID());
}

void AdmobManager::ShowBigBanner() {
  Log::info(std::string("Big View  ") + (bigBannerViewBig ? "BannerView" : "null"));
  // Drops a flag the client no longer backs, so that a missing view is created below instead of
  // merely being shown.
  bigBannerViewBig = bigBannerViewBig && client().hasAdView(AdFormat::MRec, AdsIDS::admboBigBannerID());
  if (bigBannerViewBig) {
    client().showAdView(AdFormat::MRec, AdsIDS::admboBigBannerID());
    return;
  }
  Log::info("Creating banner view");
  client().createAdView(AdFormat::MRec, AdsIDS::admboBigBannerID(), AdViewPosition::TopCenter);
  bigBannerViewBig = client().hasAdView(AdFormat::MRec, AdsIDS::admboBigBannerID());
  Log::info("Loading banner ad.");
  client().showAdView(AdFormat::MRec, AdsIDS::admboBigBannerID());
}

void AdmobManager::HideBigBanner() {
  Log::info("Hiding Big Banner");
  if (bigBannerViewBig) client().hideAdView(AdFormat::MRec, AdsIDS::admboBigBannerID());
  Log::info("Hided Big Banner");
}

// Works in a pair with RequestCollapsibleBanner. With no view, this calls the request, which
// creates one and calls back here, where the view is now found and shown.
void AdmobManager::ShowCollapsibleBanner() {
  admobCollapsibleBanner = admobCollapsibleBanner && client().hasAdView(AdFormat::Banner, AdsIDS::collapsibleBannerID());
  if (admobCollapsibleBanner) {
    Log::info("Showing Collapsible");
    client().showAdView(AdFormat::Banner, AdsIDS::collapsibleBannerID());
    return;
  }
  Log::info("Requesting Collapsible");
  RequestCollapsibleBanner();
}

// The call back to ShowCollapsibleBanner ends the recursion: it is made only when the flag is set,
// and that flag has just been confirmed by the client. A refused view leaves it false, so the two
// do not keep calling each other.
void AdmobManager::RequestCollapsibleBanner() {
  if (!admobCollapsibleBanner) {
    Log::info("Creating Collapsible banner view");
    // The request carries "collapsible" = "bottom"; the sandbox draws it as a bottom banner.
    client().createAdView(AdFormat::Banner, AdsIDS::collapsibleBannerID(), AdViewPosition::BottomCenter);
    admobCollapsibleBanner = client().hasAdView(AdFormat::Banner, AdsIDS::collapsibleBannerID());
    Log::info("Main Ageaaaaaaa ");
  }
  Log::info("Loading Collaps banner ad.");
  // Shown at once (drawn when it has loaded); a view the client refused is asked for next time.
  if (admobCollapsibleBanner) ShowCollapsibleBanner();
}

void AdmobManager::HideCollapsibleBanner() {
  // The collapsible and standard banners share a format, so the unit decides which one is hidden.
  if (admobCollapsibleBanner) client().hideAdView(AdFormat::Banner, AdsIDS::collapsibleBannerID());
  Log::info("Hided Collap Banner");
}

void AdmobManager::ShowAppOpen() {
  Log::info("App Open is Called Outer");
  AppOpenAdManager::Instance().ShowAd();
}

}  // namespace flurry
