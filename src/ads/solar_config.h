#pragma once
// SolarEngine: set up on a start-up object, then one impression record per paid ad and one click
// record per ad click, for both networks. This build's SolarEngine is our own small layer: its
// records go through the analytics queue to the collector ("solarengine" sink).
#include <string>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class SolarConfig final : public Component {
 public:
  /// The first one made; later ones leave it.
  static inline Ref<SolarConfig> Instance;

  /// Becomes Instance unless one exists, and routes the MAX revenue, impression and click
  /// reports of the ad service here.
  void Awake() override;
  /// Starts SolarEngine with the app key (AdsIDS::SolarID).
  void Start() override;
  void OnDestroy() override;

  /// True once SolarEngine was started this run.
  bool initialized = false;

  /// SolarEngine ad type of a MAX ad format: "BANNER" 1, "INTERSTITIAL" 2, "REWARDED" 3,
  /// "MRec" 3 (exactly), anything else 0.
  static int adTypeMax(const std::string& adFormat);
  /// SolarEngine ad type of an AdMob type name: "Banner" 1, "Interstitial" 2, "Rewarded" 3, else 0.
  static int adTypeAdmob(const std::string& adType);
  /// The AdMob unit a type reports: "Banner" the banner, "Interstitial" the interstitial, any
  /// other (app-open included) the rewarded unit.
  static const std::string& admobUnitFor(const std::string& adType);

  /// Impression of a paid MAX ad (every format, app-open included).
  static void TrackAdPaid_Max(const AdInfo& adInfo);
  /// Click on a MAX ad.
  static void TrackAdClick_MAX(const AdInfo& adInfo);
  /// Impression of a paid AdMob ad of `adType` ("Banner", "Interstitial", "Rewarded", "App_Open").
  static void TrackAdPaid_Admob(const std::string& adType, const AdInfo& adValue);
  /// Click on an AdMob ad of `adType`.
  static void TrackAdClick_Admob(const std::string& adType);
};

}  // namespace flurry
