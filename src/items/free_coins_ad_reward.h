#pragma once
// Free coins for a video: a video (or, with ads off, at once), then the hub's free-coins reward.
#include "platform/object.h"

namespace flurry {

class FreeCoinsAdReward : public Component {
 public:
  /// Coins given (set on the object).
  int coinsToGive = 200;

  void adButtonClicked();
  void giveReward();
};

}  // namespace flurry
