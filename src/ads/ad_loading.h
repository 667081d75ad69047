#pragma once
// The ad-loading curtain: each time it is shown it asks for a gameplay interstitial after half a
// second and goes away half a second later (real time, so it runs through any freeze). While up
// it is a freeze of its own (Hold::AdCurtain) and, going, lets go of that alone: a curtain shown
// over the pause panel leaves the game paused.
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class AdLoading : public Component {
 public:
  /// Holds the curtain's freeze and starts its sequence.
  void OnEnable() override;
  /// Lets go of the curtain's freeze (hidden early).
  void OnDisable() override;
  /// Lets go of it when the scene closes under it (the next button reloads the race at once).
  void OnDestroy() override;

 private:
  Routine show();
};

}  // namespace flurry
