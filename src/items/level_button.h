#pragma once
// One level of the level picker: won levels ticked and deaf, the current level plays, a level not
// yet reached may carry a video badge (drawn once as the picker is built) and then plays once as
// a test level for a rewarded video, without changing the stored level.
#include "platform/button.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/text.h"

namespace flurry {

class LevelButton : public Component {
 public:
  Ref<GameObject> highlighter;  ///< shown on the current level
  Ref<Button> button;
  Ref<Image> buttonSprite;
  Ref<Text> levelNumber;
  Ref<GameObject> arrow;     ///< not changed by code
  Ref<GameObject> tick;      ///< shown on won levels
  Ref<GameObject> rewarded;  ///< the video badge

  /// The button's state, set by the picker before init().
  bool completed = false, notPlayed = false, playing = false;
  /// The looks of the three states (colours of the procedural button face).
  Color locked = Color::hex(0x9AA6BC), played = Color::hex(0x4CC46A), current = Color::hex(0xFFC234);

  /// Sets the button up for level index `val` (shown as val + 1).
  void init(int val);
  /// The video offer of an unreached level.
  void setRewardedLevel(int val);
  /// Its reward: level `val` plays once as a test level.
  void rewardedLevelDone(int val);
  /// The level index it shows; -1 before init().
  int level() const { return val_; }

 private:
  int val_ = -1;
};

}  // namespace flurry
