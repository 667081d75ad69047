/*
 * Flips the state on a click while interactable, updating the check graphic before listeners run.
 */
#include "platform/toggle.h"

namespace flurry {

void Toggle::setIsOn(bool on, bool notify) {
  if (on == isOn) {
    // Resyncs even without a change, correcting a graphic that was out of step.
    syncGraphic();
    return;
  }
  isOn = on;
  syncGraphic();
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::handleClick() {
  if (IsInteractable()) setIsOn(!isOn);
}

void Toggle::syncGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

}  // namespace flurry
