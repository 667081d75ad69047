#pragma once
// The race menu's Hurdles mode button: locked, and deaf to presses, until the player has won
// the first main level (the stored main level is above 0); open after that.
#include "platform/object.h"

namespace flurry {

class Button;

class HurdlesButton : public Component {
 public:
  // Scene references (set by the scene builder).
  /// Shown while the mode is locked.
  Ref<GameObject> Lock;
  /// Shown once the mode is open.
  Ref<GameObject> Unlock;
  /// The button itself; it responds only while the mode is open.
  Ref<Button> button;

  /// Shows the look the stored main level gives and lets the button respond, or not.
  void Start() override;
};

}  // namespace flurry
