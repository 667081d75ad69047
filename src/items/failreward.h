#pragma once
// The level-failed panel's rewarded skip: the lose sting each time it shows, the tutorial's or
// the plain look, and a video (or, with ads off, at once) that skips to the next level. The
// skip goes through the one "skip a level" step of the result screens, so a skipped tutorial
// counts as done and the next race is main level 1.
#include "platform/audio.h"
#include "platform/object.h"

namespace flurry {

class failreward : public Component {
 public:
  Ref<AudioSource> level_fail;
  Ref<GameObject> tutorialObject, noTutorialObject;

  /// The offer: a video, or at once with ads off.
  void ShowRewardedAd();
  /// The skip: toast, the race's freezes let go, the next level.
  void Reward_Complete();
  /// The sting and the look.
  void OnEnable() override;
};

}  // namespace flurry
