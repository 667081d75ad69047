/*
 * Turns one paid impression into two records, an AppsFlyer "af_ad_revenue" and a Firebase
 * "ad_impression". Each handler writes the AppsFlyer record itself and fills an ImpressionData for
 * SendEvent. The handlers differ in scale and currency: MAX revenue is passed on as it comes and
 * labelled USD, while AdMob's arrives in micros with its own currency code.
 */
#include "ads/analytics_revenue_ads.h"

#include "platform/analytics.h"
#include "platform/log.h"

namespace flurry {

void AnalyticsRevenueAds::OnRevenueMaxPaidEvent(const AdInfo& adInfo) {
  Log::info("OnRevenue Max Paid Event ");
  // Currency and Platform keep their defaults, USD and applovin, which agrees with the "USD"
  // written in the AppsFlyer record below.
  ImpressionData d;
  d.AdUnitIdentifier = adInfo.adUnitIdentifier;
  d.AdFormat = adInfo.adFormat;
  d.Revenue = adInfo.revenue;
  d.Placement = adInfo.placement;
  d.NetworkName = adInfo.networkName;
  d.CountryCode = adInfo.countryCode;
  SendEvent(d);
  Analytics::record(AnalyticsSink::AppsFlyer, "af_ad_revenue",
                    {{"monetization_network", adInfo.networkName},
                     {"mediation_network", mediationNetwork},
                     {"revenue", adInfo.revenue},
                     {"currency", "USD"},
                     {"country", adInfo.countryCode},
                     {"ad_unit", adInfo.adUnitIdentifier},
                     {"ad_type", adInfo.adFormat},
                     {"placement", adInfo.placement}});
}

void AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(const AdInfo& adValue) {
  Log::info("OnRevenue Admob Paid Event ");
  // For example, 2500 micros become 0.0025; the division is done in double so that such small
  // amounts are not cut to zero.
  const double revenue = double(adValue.valueMicros) / 1000000.0;
  // The currency code goes out as the currency, the format as the format, and AdMob as the
  // platform: reports that called the code a country and every impression AppLovin's were wrong.
  Analytics::record(AnalyticsSink::AppsFlyer, "af_ad_revenue",
                    {{"monetization_network", "admob"},
                     {"mediation_network", mediationNetwork_admob},
                     {"revenue", revenue},
                     {"currency", adValue.currencyCode}});
  // Network, unit, placement and country are not set, so those parameters go out empty.
  ImpressionData d;
  d.Revenue = revenue;
  d.AdFormat = adValue.adFormat;
  d.Currency = adValue.currencyCode;
  d.Platform = "admob";
  SendEvent(d);
}

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data) {
  Analytics::logEvent("ad_impression", {{"ad_platform", data.Platform},
                                        {"ad_source", data.NetworkName},
                                        {"ad_unit_name", data.AdUnitIdentifier},
                                        {"currency", data.Currency},
                                        {"value", data.Revenue},
                                        {"placement", data.Placement},
                                        {"country_code", data.CountryCode},
                                        {"ad_format", data.AdFormat}});
}

}  // namespace flurry
