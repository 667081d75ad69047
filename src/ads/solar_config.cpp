/*
 * Turns ad impressions and clicks into SolarEngine records. Awake hooks static handlers into the
 * ad service for MAX events, and OnDestroy unhooks them; a component that is not Instance touches
 * neither. The AdMob functions take a type name instead, which selects both the type number and
 * the unit id. Each tracking function builds its parameters, appends the shared custom properties
 * and passes them to the analytics queue, without looking at whether Start has run.
 */
#include "ads/solar_config.h"

#include "ads/ads_ids.h"
#include "ads/analytics_revenue_ads.h"
#include "ads/max_ad_manager.h"
#include "platform/analytics.h"
#include "platform/log.h"

namespace flurry {

namespace {
// The custom properties every SolarEngine record carries.
void addCustom(AnalyticsParams& p) {
  p.emplace_back("K1", "V1");
  p.emplace_back("K2", "V2");
  p.emplace_back("K3", 2);
}
}  // namespace

void SolarConfig::Awake() {
  if (Instance && Instance.get() != this) return;
  Instance = this;
  // Revenue reports go to AnalyticsRevenueAds; only impressions and clicks are handled by this
  // class.
  MaxAdManager::onMaxRevenuePaid = AnalyticsRevenueAds::OnRevenueMaxPaidEvent;
  MaxAdManager::onMaxImpression = TrackAdPaid_Max;
  MaxAdManager::onMaxAdClicked = TrackAdClick_MAX;
}

void SolarConfig::OnDestroy() {
  // A duplicate that lost out in Awake must not clear the hooks the first component installed.
  if (Instance.get() != this) return;
  MaxAdManager::onMaxRevenuePaid = nullptr;
  MaxAdManager::onMaxImpression = nullptr;
  MaxAdManager::onMaxAdClicked = nullptr;
}

void SolarConfig::Start() {
  if (Instance.get() != this) return;
  Log::info("SolarEngine: starting");
  // Debug off, logging on, every privacy and region switch off, no attribution wait, its remote
  // configuration on with merge type 0: all of it lives in the SolarEngine client, which this
  // build does not have; the key is checked by form and never logged.
  if (AdsIDS::SolarID().empty()) {
    Log::error("SolarEngine: no valid app key; its records are still queued for the collector");
  }
  // Set even when the key is empty, so it tells that Start ran here, not that a key was found.
  initialized = true;
  Log::info("SolarEngine init completed: 0");
}

// Matching is exact and case-sensitive: "BANNER" gives 1 here but "Banner" gives 0, while the
// AdMob names below are the other way round.
int SolarConfig::adTypeMax(const std::string& f) {
  if (f == "BANNER") return 1;
  if (f == "INTERSTITIAL") return 2;
  if (f == "REWARDED" || f == "MRec") return 3;
  return 0;
}

int SolarConfig::adTypeAdmob(const std::string& t) {
  if (t == "Banner") return 1;
  if (t == "Interstitial") return 2;
  if (t == "Rewarded") return 3;
  return 0;
}

const std::string& SolarConfig::admobUnitFor(const std::string& t) {
  if (t == "Banner") return AdsIDS::admobBannerID();
  if (t == "Interstitial") return AdsIDS::admobInterAdID();
  // "App_Open" lands here, so its record carries the rewarded unit's id together with ad type 0.
  return AdsIDS::admobRewardedAdID();
}

void SolarConfig::TrackAdPaid_Max(const AdInfo& a) {
  Log::info("OnRevenue TrackAdImpression_MAx ");
  // Revenue is for one impression and ecpm for a thousand, so 0.002 is recorded as 2.0.
  AnalyticsParams p{{"ad_platform", a.networkName}, {"mediation_platform", "MAX"},   {"ad_appid", ""},
                    {"ad_id", a.adUnitIdentifier},  {"ad_type", adTypeMax(a.adFormat)}, {"ecpm", a.revenue * 1000.0},
                    {"currency", "USD"},            {"is_rendered", true}};
  addCustom(p);
  Analytics::record(AnalyticsSink::SolarEngine, "se_ad_impression", p);
}

void SolarConfig::TrackAdClick_MAX(const AdInfo& a) {
  Log::info("Max trackAdClick click");
  AnalyticsParams p{{"ad_platform", a.networkName},
                    {"ad_type", adTypeMax(a.adFormat)},
                    {"ad_id", a.adUnitIdentifier},
                    {"mediation_platform", "MAX"}};
  addCustom(p);
  Analytics::record(AnalyticsSink::SolarEngine, "se_ad_click", p);
}

void SolarConfig::TrackAdPaid_Admob(const std::string& adType, const AdInfo& v) {
  // The value comes in millionths of the currency, so dividing by 1000 gives the price per
  // thousand impressions: 2000 micros are 0.002 a view and 2.0 ecpm. The currency is the one
  // reported with the value, not a fixed USD.
  AnalyticsParams p{{"ad_platform", "Admob"},       {"mediation_platform", "Admob"},
                    {"ad_appid", ""},               {"ad_id", admobUnitFor(adType)},
                    {"ad_type", adTypeAdmob(adType)}, {"ecpm", double(v.valueMicros) / 1000.0},
                    {"currency", v.currencyCode},   {"is_rendered", true}};
  addCustom(p);
  Analytics::record(AnalyticsSink::SolarEngine, "se_ad_impression", p);
}

void SolarConfig::TrackAdClick_Admob(const std::string& adType) {
  Log::info("Max trackAdClick click");
  AnalyticsParams p{{"ad_platform", "Admob"}, {"ad_type", adTypeAdmob(adType)}, {"ad_id", admobUnitFor(adType)}};
  addCustom(p);
  Analytics::record(AnalyticsSink::SolarEngine, "se_ad_click", p);
}

}  // namespace flurry
