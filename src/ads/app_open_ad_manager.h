#pragma once
// The AdMob app-open ad, valid 4 hours after it loads. A plain object made on first use and
// kept for the rest of the run, over the AdMob sandbox network.
//
// Rules:
// - One load in flight at a time; LoadAd while one loads does nothing.
// - ShowAd shows only a loaded, showable ad before `_expireTime`; anything else logs "App open
//   ad is not ready yet.", and an expired ad is dropped and a fresh load started (else an
//   expired ad would end app-open ads for the run).
// - Closing the ad loads the next one.
#include <chrono>
#include <memory>
#include <optional>

#include "ads/admob_manager.h"

namespace flurry {

class AppOpenAdManager {
 public:
  using Clock = std::chrono::system_clock;
  virtual ~AppOpenAdManager() = default;

  /// How long a loaded ad stays valid.
  static constexpr std::chrono::hours TIMEOUT{4};

  /// The one instance, made on first use.
  static AppOpenAdManager& Instance();
  /// Replaces the instance (tests); null drops it, so the next use makes a fresh one.
  static void setInstance(std::unique_ptr<AppOpenAdManager> instance);

  /// The loaded ad, or none.
  std::optional<AdmobAd> _appOpenAd;
  /// Load time + TIMEOUT (wall clock).
  Clock::time_point _expireTime{};

  /// Drops the current ad and loads a fresh one (none while a load is under way).
  virtual void LoadAd();
  /// Shows the ad when it is loaded, showable and not expired; else logs that it is not ready.
  virtual void ShowAd();
  /// True while an ad is held (loaded, maybe expired).
  virtual bool hasAd() const { return _appOpenAd.has_value(); }
  /// True while a load is under way.
  bool loading() const { return loading_; }

 private:
  void registerHandlers();
  bool loading_ = false;
};

}  // namespace flurry
