/*
 * Runs the cycle of loading, holding and showing one app-open ad. LoadAd installs the handlers and
 * sends the request; the onLoaded handler stores the ad with its expiry, ShowAd takes it out
 * again, and the onHidden handler starts the next load. The loading_ flag ties the steps together:
 * LoadAd sets it and both load outcomes clear it.
 */
#include "ads/app_open_ad_manager.h"

#include "ads/ads_ids.h"
#include "ads/analytics_revenue_ads.h"
#include "ads/max_ad_manager.h"
#include "ads/solar_config.h"
#include "platform/log.h"

namespace flurry {

namespace {
std::unique_ptr<AppOpenAdManager>& slot() {
  static std::unique_ptr<AppOpenAdManager> instance;
  return instance;
}
}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
  if (!slot()) slot() = std::make_unique<AppOpenAdManager>();
  return *slot();
}

void AppOpenAdManager::setInstance(std::unique_ptr<AppOpenAdManager> instance) { slot() = std::move(instance); }

void AppOpenAdManager::registerHandlers() {
  // The handlers find the instance when they run: a test may have replaced it meanwhile.
  AdHandlers h;
  h.onLoaded = [](const std::string& unit, const AdInfo& info) {
    AppOpenAdManager& m = Instance();
    m.loading_ = false;
    const std::string resp = "{network: " + info.networkName + ", format: " + info.adFormat + "}";
    Log::info("App open ad loaded with response : " + resp);
    m._appOpenAd = AdmobAd{unit, resp};
    // Counted from the load, not from the request: an ad loaded at 10:00 expires at 14:00.
    m._expireTime = Clock::now() + TIMEOUT;
  };
  h.onLoadFailed = [](const std::string&, const AdError& e) {
    // Cleared on failure too, or every later LoadAd would return at once.
    Instance().loading_ = false;
    Log::info("App open ad failed to load an ad with error : " + e.message);
  };
  h.onRevenuePaid = [](const std::string&, const AdInfo& v) {
    Log::info("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".");
    AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(v);
    SolarConfig::TrackAdPaid_Admob("App_Open", v);
  };
  h.onDisplayed = [](const std::string&, const AdInfo&) {
    Log::info("App open ad full screen content opened.");
    Log::info("App open ad recorded an impression.");
  };
  h.onClicked = [](const std::string&, const AdInfo&) {
    Log::info("App open ad was clicked.");
    SolarConfig::TrackAdClick_Admob("App_Open");
  };
  h.onHidden = [](const std::string&, const AdInfo&) {
    Log::info("App open ad full screen content closed.");
    Instance().LoadAd();
  };
  h.onDisplayFailed = [](const std::string&, const AdError& e, const AdInfo&) {
    Log::info("App open ad failed to open full screen content with error : " + e.message);
  };
  admobClient().setHandlers(AdFormat::AppOpen, std::move(h));
}

void AppOpenAdManager::LoadAd() {
  if (loading_) return;
  registerHandlers();
  if (_appOpenAd) {
    Log::info("Destroying app open ad.");
    admobClient().discardAd(AdFormat::AppOpen, _appOpenAd->unit);
    _appOpenAd.reset();
  }
  Log::info("Loading app open ad.");
  // Set before the request, so an answer that comes during loadAd still finds it true and clears
  // it.
  loading_ = true;
  admobClient().loadAd(AdFormat::AppOpen, AdsIDS::adMobAppOpenID());
}

void AppOpenAdManager::ShowAd() {
  // False when no ad is held, so the reload at the end runs only for an ad that ran out; the exact
  // moment of expiry already counts as expired.
  const bool expired = _appOpenAd && Clock::now() >= _expireTime;
  if (_appOpenAd && !expired && admobClient().isAdReady(AdFormat::AppOpen, _appOpenAd->unit)) {
    Log::info("Showing app open ad.");
    // Copied because the reset destroys the string it is read from. With the ad dropped before it
    // is shown, a second ShowAd cannot use it again.
    const std::string unit = _appOpenAd->unit;
    _appOpenAd.reset();
    admobClient().showAd(AdFormat::AppOpen, unit);
    if (MaxAdManager* m = MaxAdManager::Instance.get()) m->isShowingAd = true;
    return;
  }
  Log::info("App open ad is not ready yet.");
  // An expired ad is never shown: without a fresh load no app-open ad would show again this run.
  if (expired) LoadAd();
}

}  // namespace flurry
