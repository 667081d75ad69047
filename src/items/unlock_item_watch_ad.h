#pragma once
// The shop's watch-to-unlock video: each one watched counts towards the character on preview.
#include "platform/object.h"

namespace flurry {

class UnlockItemWatchAd : public Component {
 public:
  /// A video (or, with ads off, at once) that counts one.
  void adButtonClicked();
  void giveReward();
};

}  // namespace flurry
