#pragma once
// Revenue reports of paid ad impressions: a Firebase "ad_impression" event and an AppsFlyer ad
// revenue record for every MAX and AdMob paid event. Called from the ad event handlers.
#include <string>

#include "platform/ads.h"

namespace flurry {

/// One impression as Firebase gets it.
struct ImpressionData {
  std::string AdUnitIdentifier;
  std::string AdFormat;
  std::string NetworkName;
  std::string Placement;
  std::string CountryCode;
  double Revenue = 0;       ///< in currency units
  std::string Currency = "USD";  ///< the currency of Revenue
  std::string Platform = "applovin";  ///< "ad_platform": the network that served it
};

class AnalyticsRevenueAds {
 public:
  AnalyticsRevenueAds() = delete;

  /// AppsFlyer's mediation type for AppLovin MAX.
  static inline const std::string mediationNetwork = "applovin_max";
  /// AppsFlyer's mediation type for Google AdMob.
  static inline const std::string mediationNetwork_admob = "google_admob";

  /// A paid MAX impression (interstitial, rewarded, banner, MREC).
  static void OnRevenueMaxPaidEvent(const AdInfo& adInfo);
  /// A paid AdMob impression (every format, app-open included): value in micros with its currency.
  static void OnRevenueAdmobPaidEvent(const AdInfo& adValue);
  /// The Firebase event of one impression: "ad_impression" with its eight parameters.
  static void SendEvent(const ImpressionData& data);
};

}  // namespace flurry
