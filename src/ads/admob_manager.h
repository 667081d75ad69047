#pragma once
// The AdMob side of the ad service: one interstitial, one rewarded video, a standard banner, a
// big banner and a collapsible banner. This build has no AdMob client yet, so every check reports
// nothing ready (and, as the real one does, asks for a fresh load); every show and hide does
// nothing. The AdMob network will derive from this and fill the operations in.
#include "platform/component.h"
#include "platform/listener_list.h"

namespace flurry {

class AdmobManager : public Component {
 public:
  /// Raised when AdMob reports a rewarded video as earned; the ad service listens.
  static inline ListenerList<> OnRewardedAdCompletedEvent;

  /// The collapsible banner has an ad (read for a log line).
  bool isCollapsibleBannerLoaded = false;
  /// The big banner has an ad.
  bool isBigBannerLoaded = false;
  /// The standard banner has an ad.
  bool isBannerLoaded = false;

  /// Loads a fresh interstitial (drops the current one).
  virtual void RequestInterstitial() {}
  /// True when an interstitial can be shown; otherwise starts a load and returns false.
  virtual bool isInterstitialAvailable();
  /// Shows the interstitial when it can, else loads one.
  virtual void ShowAdmobInterstitial() {}

  /// Loads a fresh rewarded video (drops the current one).
  virtual void RequestRewardBasedVideo() {}
  /// True when a rewarded video can be shown; otherwise starts a load and returns false.
  virtual bool checkadmobrewraded();
  /// The same as checkadmobrewraded (the gameplay ad timer's name for it).
  bool isRewaredAvailable() { return checkadmobrewraded(); }
  /// Shows the rewarded video when it can; its earned reward raises OnRewardedAdCompletedEvent.
  virtual void ShowRewardedAd() {}

  /// The standard banner at the bottom (made and loaded on first use).
  virtual void ShowMMTopBanner() {}
  virtual void HideBanner() {}
  /// The big (medium-rectangle) banner at the top.
  virtual void ShowBigBanner() {}
  virtual void HideBigBanner() {}
  /// The collapsible banner at the bottom (requested when missing).
  virtual void ShowCollapsibleBanner() {}
  virtual void RequestCollapsibleBanner() {}
  virtual void HideCollapsibleBanner() {}

  /// Shows the AdMob app-open ad through AppOpenAdManager.
  virtual void ShowAppOpen();
};

}  // namespace flurry
