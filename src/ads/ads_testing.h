#pragma once
// The ad-test screen ("AdsTesting"): one button per ad operation, each named after its method.
// Operations on the ad service do nothing when it is missing.
#include "platform/component.h"

namespace flurry {

class AdsTesting final : public Component {
 public:
  void ShowMainMenuInter();
  void ShowGamePlayInter();
  /// A rewarded video; OnRewardedDoneEvent runs when it is earned.
  void ShowMainMenuReward();
  /// Opens "LuckyWheel" on top of this screen.
  void ShowGameWithAd();
  /// The test network's answer to MAX's mediation debugger: what each format holds, in the log
  /// and a toast.
  void ShowDebugger();
  void showbanner();
  void Gpshowbannermax();
  void showappopen();
  void showbigbanner();
  void destrorybanner();
  /// Logs the six priority flags.
  void showlangfu();
  /// Opens "gpscene" directly.
  void nextscene();
  void staticBanner();
  void loadcollapBanner();
  void collapsibleBanner();
  /// The MAX banner of its unit, shown straight away.
  void MaxBanner();
  /// The reward of ShowMainMenuReward.
  void OnRewardedDoneEvent();
};

}  // namespace flurry
