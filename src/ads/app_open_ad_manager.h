#pragma once
// The AdMob app-open ad (valid 4 hours after it loads). A plain object made on first use and
// kept for the rest of the run. This build has no AdMob client, so it never holds an ad; the
// AdMob network will install its own through setInstance.
#include <memory>

namespace flurry {

class AppOpenAdManager {
 public:
  virtual ~AppOpenAdManager() = default;

  /// The one instance, made on first use.
  static AppOpenAdManager& Instance();
  /// Replaces the instance (the AdMob network, tests); null restores the plain one.
  static void setInstance(std::unique_ptr<AppOpenAdManager> instance);

  /// Drops the current ad and loads a fresh one.
  virtual void LoadAd() {}
  /// Shows the ad when it is loaded, showable and not expired; else logs that it is not ready.
  virtual void ShowAd();
  /// True while an ad is held (loaded, maybe expired).
  virtual bool hasAd() const { return false; }
};

}  // namespace flurry
