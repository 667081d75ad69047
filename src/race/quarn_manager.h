#pragma once
// The level countdown: minutes:seconds left, the time-out panel and its two ways on (more time
// for a rewarded video, or off to the lobby). It also sets the scene's sky and cycles the
// attention marks on the race menu's skins, store and Hurdles buttons.
#include <string>

#include "platform/object.h"
#include "platform/render_settings.h"
#include "platform/routine.h"
#include "platform/text.h"

namespace flurry {

class QuarnManager : public Component {
 public:
  /// The scene's instance; null once it is destroyed.
  static inline Ref<QuarnManager> instance;

  /// Seconds granted when ads are switched off remotely.
  static constexpr float kNoAdsTime = 20000.0f;
  /// Seconds granted on the tutorial level, where no clock shows.
  static constexpr float kTutorialTime = 99999.0f;
  /// Seconds the rewarded video sets the clock to.
  static constexpr float kRewardTime = 100.0f;
  /// Seconds of real time each attention mark shows.
  static constexpr float kMarkSeconds = 10.0f;

  /// Seconds granted for this level.
  float timeForThisLevel = 0.0f;
  /// Seconds left.
  float RemainingTime = 0.0f;
  /// The countdown only advances while true.
  bool isTimerRunning = false;
  /// The minutes:seconds label; its parent object is the timer's visible frame.
  Ref<Text> timer;
  /// The time-out panel.
  Ref<GameObject> timeOutPanel;
  /// Attention marks on the race menu's skins, store and Hurdles buttons; any may be null.
  Ref<GameObject> skinsMark, storeMark, hurdleMark;
  /// The scene's sky, applied when the countdown is made.
  SkyMaterial normalSky;
  /// Shown only once the tutorial is done.
  Ref<GameObject> tutorialObjects;

  /// "mm:ss" of a time span of `seconds`: the minutes component (hours dropped) and the seconds
  /// component, two digits each; 20000 reads "33:20".
  static std::string format(float seconds);

  /// The time-out panel's "more time" choice: a rewarded video that grants addTime().
  void rewardedTime();
  /// The reward: the clock set to 100 s and the game running again.
  void addTime();
  /// The time-out panel's other choice: off to the lobby.
  void missOut();

  /// The per-second countdown, in scaled time (a freeze stops it).
  Routine customUpdate();
  /// The attention marks, in real time.
  Routine Marker();

  /// Becomes the instance; sets the sky.
  void Awake() override;
  /// Picks the level's time, writes the label and starts both routines.
  void Start() override;
  /// Clears the instance.
  void OnDestroy() override;
  /// The clock is part of the world state.
  void hashState(Hasher& h) const override;

 private:
  void chooseTime();
  void writeLabel();
  void timeOut();
  void showMarks(bool skins, bool store, bool hurdle);
};

}  // namespace flurry
