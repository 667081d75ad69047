#pragma once
// A placeholder for an older ad layer: one object named "AdManager" kept across loads (a second
// copy removes itself at once); every ad operation does nothing.
#include "platform/object.h"

namespace flurry {

class AdManager : public Component {
 public:
  /// The first one made; later copies destroy themselves.
  static inline Ref<AdManager> instance;
  void Awake() override;
  void OnDestroy() override;
  void ShowInterstitial() {}
  void ShowRewardedVideo() {}
  void ShowBanner() {}
  void HideBanner() {}
};

}  // namespace flurry
