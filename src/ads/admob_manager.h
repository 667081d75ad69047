#pragma once
// The AdMob side of the ad service, over the second sandbox network (admobClient()): one
// interstitial, one rewarded video, a standard banner, a big banner of medium-rectangle height
// and a collapsible banner, each loaded on demand and reloaded after use. Its events come on the
// main thread from the frame loop.
//
// Rules:
// - At most one load per full-screen format is in flight: an availability check or a request
//   while one loads starts none (frequent checks must not pile loads up).
// - An availability check that finds nothing showable starts a load (unless one is under way)
//   and returns false.
// - Paid events report revenue (AnalyticsRevenueAds) and a SolarEngine impression; clicks a
//   SolarEngine click; the full-screen events set the ad service's isShowingAd.
// The operations are virtual so the ad tests can stand a scripted network in.
#include <optional>
#include <string>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/listener_list.h"

namespace flurry {

/// A loaded AdMob full-screen ad.
struct AdmobAd {
  std::string unit;      ///< its ad unit (never logged)
  std::string response;  ///< the network's response text, for the log
};

class AdmobManager : public Component {
 public:
  /// Raised when AdMob reports a rewarded video as earned; the ad service listens.
  static inline ListenerList<> OnRewardedAdCompletedEvent;

  /// The loaded interstitial, or none.
  std::optional<AdmobAd> interstitial;
  /// The loaded rewarded video, or none.
  std::optional<AdmobAd> rewardedAd;
  /// Whether each banner view exists.
  bool admobBanner = false, bigBannerViewBig = false, admobCollapsibleBanner = false;

  /// The collapsible banner has an ad (read for a log line).
  bool isCollapsibleBannerLoaded = false;
  /// The big banner has an ad.
  bool isBigBannerLoaded = false;
  /// The standard banner has an ad.
  bool isBannerLoaded = false;

  /// Starts the AdMob client and registers its event handlers.
  void Awake() override;

  /// Loads a fresh interstitial (drops the current one); none while one loads.
  virtual void RequestInterstitial();
  /// True when an interstitial can be shown; otherwise starts a load and returns false.
  virtual bool isInterstitialAvailable();
  /// Shows the interstitial when it can, else loads one.
  virtual void ShowAdmobInterstitial();

  /// Loads a fresh rewarded video (drops the current one); none while one loads.
  virtual void RequestRewardBasedVideo();
  /// True when a rewarded video can be shown; otherwise starts a load and returns false.
  virtual bool checkadmobrewraded();
  /// The same as checkadmobrewraded (the gameplay ad timer's name for it).
  bool isRewaredAvailable() { return checkadmobrewraded(); }
  /// Shows the rewarded video when it can; its earned reward raises OnRewardedAdCompletedEvent.
  virtual void ShowRewardedAd();

  /// The standard banner at the bottom (made and loaded on first use).
  virtual void ShowMMTopBanner();
  virtual void HideBanner();
  /// The big (medium-rectangle) banner at the top.
  virtual void ShowBigBanner();
  virtual void HideBigBanner();
  /// The collapsible banner at the bottom (requested when missing).
  virtual void ShowCollapsibleBanner();
  virtual void RequestCollapsibleBanner();
  virtual void HideCollapsibleBanner();

  /// Shows the AdMob app-open ad through AppOpenAdManager.
  virtual void ShowAppOpen();

  /// True while an interstitial / rewarded load is under way.
  bool interstitialLoading() const { return interstitialLoading_; }
  bool rewardedLoading() const { return rewardedLoading_; }

 private:
  AdClient& client() const;
  void registerInterstitialHandlers();
  void registerRewardedHandlers();
  void registerBannerHandlers();
  bool interstitialLoading_ = false;
  bool rewardedLoading_ = false;
  bool handlersSet_ = false;
};

}  // namespace flurry
