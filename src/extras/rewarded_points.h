#pragma once
// Shows one of its power-up points at a time: every 15 s (the first time at once) all of them
// hide, and 3 s later one drawn at random shows, so a shown point stays up 12 s of every 15
// unless it is taken. Scaled time: a freeze holds the rotation.
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class RewardedPoints : public Component {
 public:
  /// The points it rotates.
  std::vector<Ref<GameObject>> RVPoints;
  /// Seconds of one turn, and of the gap before a point shows.
  static constexpr float kTurnSeconds = 15.0f, kGapSeconds = 3.0f;

  /// Starts the rotation.
  void Start() override;

 private:
  Routine rotate();
};

}  // namespace flurry
