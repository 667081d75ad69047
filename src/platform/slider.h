#pragma once
// A bar with a value between a minimum and a maximum: its fill rect spans the filled part and its
// handle sits at the value. Dragging on it sets the value.
#include "platform/ui_element.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "platform/selectable.h"
#include "platform/ui_event.h"

namespace flurry {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Slider; }
  /// Lower end of the range.
  float minValue = 0;
  /// Changing the range re-clamps what value() reads.
  float maxValue = 1;
  /// Rounds values to whole numbers.
  bool wholeNumbers = false;
  /// Which way the value grows on screen.
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start to the value (null: none).
  Ref<RectTransform> fillRect;
  /// Anchored at the value (null: none).
  Ref<RectTransform> handleRect;
  /// Called with the new value when it changes.
  UiEvent<float> onValueChanged;

  /// The value, clamped to the current range.
  float value() const;
  /// Sets the value (clamped, rounded when whole); listeners run when it changed.
  void setValue(float v);
  /// Sets the value without calling the listeners.
  void setValueWithoutNotify(float v);
  /// The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  /// Sets the value from a fraction of the range (0..1).
  void setNormalizedValue(float t);

  /// Moves the fill and handle anchors to the value (the UI system calls it before layout).
  void applyVisuals();

  /// Jumps to the pressed spot.
  void onPointerDown(Vector2 screenPos) override { dragTo(screenPos); }
  /// Follows the pointer.
  void onPointerDrag(Vector2 screenPos) override { dragTo(screenPos); }
  /// Keeps its drags from scroll lists above.
  bool takesDrag() const override { return true; }

 private:
  void dragTo(Vector2 screenPos);
  float clampValue(float v) const;
  float value_ = 0;
};

}  // namespace flurry
