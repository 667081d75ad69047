#pragma once
// Every ad-network identifier of the deployment: the MAX SDK key and ad units, the AdMob ad
// units and the SolarEngine app key. They are settings (the ads.json of the data folder), never
// constants in code, and never logged: a malformed one is named (not shown) in one log line and
// left empty, which keeps its unit off for the run.
#include <string>

#include "platform/ads.h"

namespace flurry {

class AdsIDS {
 public:
  AdsIDS() = delete;

  /// The MAX SDK key: 86 letters, digits and underscores.
  static const std::string& MaxSdkKey();
  /// MAX ad units: 16 lowercase hexadecimal digits each.
  static const std::string& MaxInterstitialAdID();
  static const std::string& MaxRewardedAdID();
  static const std::string& MaxBannerAdId();
  static const std::string& MaxMRecAdId();
  static const std::string& MaxAppOpenAdId();
  /// AdMob ad units: "ca-app-pub-", a 16-digit publisher number, "/", a 10-digit unit number.
  static const std::string& admobBannerID();
  static const std::string& collapsibleBannerID();
  static const std::string& admboBigBannerID();
  static const std::string& admobInterAdID();
  static const std::string& admobRewardedAdID();
  static const std::string& adMobAppOpenID();
  /// The SolarEngine app key: 16 lowercase hexadecimal digits.
  static const std::string& SolarID();

  /// The MAX unit of a format (empty when missing or malformed).
  static const std::string& maxUnit(AdFormat f);

  /// The forms, for tests and the settings check.
  static bool isMaxSdkKey(const std::string& s);
  static bool isMaxUnit(const std::string& s);
  static bool isAdmobUnit(const std::string& s);

 private:
  struct Ids;
  static const Ids& ids();
};

}  // namespace flurry
