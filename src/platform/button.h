#pragma once
// A pressable control: runs its click listeners when a press is released over it. While held it
// dips in size, so a tap reads as a press on a phone.
#include "platform/ui_element.h"
#include "platform/selectable.h"
#include "platform/ui_event.h"

namespace flurry {

class Button final : public Selectable {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Button; }
  /// Listeners run on each click, in the order added.
  UiEvent<> onClick;
  /// Scale while held (1 = no dip).
  float pressedScale = 0.92f;
  /// Seconds (unscaled) the dip takes.
  float pressDuration = 0.08f;

  /// Clicks it from code (autopilots, scripts, tests): runs the listeners when interactable.
  /// Returns whether it did.
  bool click();
  /// The current press-animation scale, applied on top of the object's own scale.
  float visualScale() const { return scale_; }

  /// A click from the pointer.
  void handleClick() override { click(); }
  /// Moves the press dip towards held or released.
  void tickVisual(float unscaledDt) override;

 private:
  float scale_ = 1.0f;
};

}  // namespace flurry
