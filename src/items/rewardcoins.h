#pragma once
// A flat coin gift for a video: +500 coins, then whatever the panel was set up to do.
#include <functional>

#include "platform/object.h"

namespace flurry {

class rewardcoins : public Component {
 public:
  static constexpr int kCoins = 500;
  /// Run after the reward (set on the object).
  std::function<void()> onRewardedComplete;

  void ShowRewardedAd();
  void Reward_Complete();
};

}  // namespace flurry
