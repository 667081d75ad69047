#pragma once
// The base of UI controls that respond to the pointer (button, toggle, slider). A control responds
// when it is interactable, active and enabled, and every canvas group above lets it.
#include "platform/ui_element.h"
#include "platform/math.h"

namespace flurry {

class Selectable : public UiElement {
 public:
  /// The control's own switch; false greys it out and it ignores presses.
  bool interactable = true;
  /// Tint at rest, multiplied into the graphics of the control's object.
  Color normalColor{1, 1, 1, 1};
  /// Tint while held.
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  /// Tint while it does not respond.
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable, active and enabled, and allowed by every canvas group above.
  bool IsInteractable() const;
  /// A pointer went down on it and has not been lifted or dragged away.
  bool isPressed() const { return pressCount_ > 0; }
  /// The state colour for its graphics.
  Color tint() const;

  // Pointer notices from the UI system; positions in screen pixels.
  /// A pointer went down on it (only sent while it is interactable).
  virtual void onPointerDown(Vector2 screenPos) {}
  /// The pressing pointer moved (only for controls that take drags).
  virtual void onPointerDrag(Vector2 screenPos) {}
  /// The pressing pointer was lifted (or dragged off to a scroll list), wherever it is.
  virtual void onPointerUp(Vector2 screenPos) {}
  /// A press was released over it without a drag: the click.
  virtual void handleClick() {}
  /// True when a drag that starts on it is its own (a slider) rather than a scroll list's.
  virtual bool takesDrag() const { return false; }
  /// Per-frame look upkeep, seconds of unscaled time (press animation).
  virtual void tickVisual(float unscaledDt) {}

 protected:
  Selectable() = default;
  // A copy (Instantiate of a template) is never born pressed.
  Selectable(const Selectable& o)
      : UiElement(o), interactable(o.interactable), normalColor(o.normalColor), pressedColor(o.pressedColor),
        disabledColor(o.disabledColor) {}

 private:
  friend class UiSystem;
  int pressCount_ = 0;
};

}  // namespace flurry
