#pragma once
// Places the reward bar: on one of its spots at random, and 8 s after each payout on another
// spot with a new value. grant() is the one way the gameplay ad layer's gold reward pays the
// bar (after its own video): it pays the showing bar once, or nothing when the bar has paid.
// A bad bar is no reward (a video never takes batteries off the pile), nor is a times-two bar
// while the pile is empty, so offer() and grant() pass them by.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace flurry {

class GoldRewardVideoBar;

class GoldRewardVideoManager final : public Component {
 public:
  /// The bar it places.
  Ref<GoldRewardVideoBar> bar;
  /// The spots the bar may stand on.
  std::vector<Ref<Transform>> randomPos;
  /// Seconds between a payout and the bar's next showing.
  float respawnSeconds = 8.0f;

  /// Starts placing the bar.
  void Start() override;
  /// The good bar in view: showing, not paid this showing, not a bad bar; null otherwise.
  static GoldRewardVideoBar* goodBar();
  /// The bar a gold reward would pay now: goodBar(), and for a times-two bar a runner carrying
  /// some; null otherwise.
  static GoldRewardVideoBar* offer();
  /// Pays offer() as a reward (the gold reward of the ad layer). False when there is none.
  static bool grant();

 private:
  Routine placer();
  void place();
};

}  // namespace flurry
