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
  UiKind uiKind() const override { return UiKind::Slider; }
  float minValue = 0;
  /// Changing the range re-clamps what value() reads.
  float maxValue = 1;
  /// Rounds values to whole numbers.
  bool wholeNumbers = false;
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
  void setValueWithoutNotify(float v);
  /// The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float t);

  /// Moves the fill and handle anchors to the value (the UI system calls it before layout).
  void applyVisuals();

  void onPointerDown(Vector2 screenPos) override { dragTo(screenPos); }
  void onPointerDrag(Vector2 screenPos) override { dragTo(screenPos); }
  bool takesDrag() const override { return true; }

 private:
  void dragTo(Vector2 screenPos);
  float clampValue(float v) const;
  float value_ = 0;
};

}  // namespace flurry
