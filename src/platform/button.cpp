/*
 * Gates clicks on interactability and eases the press scale.
 */
#include "platform/button.h"

namespace flurry {

bool Button::click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::tickVisual(float dt) {
  float target = isPressed() ? pressedScale : 1.0f;
  // Defaults give 0.08 / 0.08 = 1 scale unit per second.
  float rate = pressDuration > 0 ? (1.0f - pressedScale) / pressDuration : 1e9f;
  scale_ = Mathf::MoveTowards(scale_, target, std::max(rate * dt, 1e-6f));
}

}  // namespace flurry
