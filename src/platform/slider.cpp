/*
 * Keeps a number within a range and maps it to anchors and back from pointer positions. Reads pass
 * through clampValue() again, so a range changed later takes effect without a new set. Pointer
 * input goes through dragTo() to setNormalizedValue() and setValue(), which notifies listeners;
 * applyVisuals() then places the fill and handle.
 */
#include "platform/slider.h"

#include <cmath>

#include "platform/game_object.h"

namespace flurry {

float Slider::clampValue(float v) const {
  if (!std::isfinite(v)) v = minValue;
  // Sorted because std::clamp needs ordered bounds, while minValue may be the larger.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::setValue(float v) {
  float before = value();
  value_ = clampValue(v);
  // Compares rounded readings: with whole numbers, going from 3.2 to 3.4 stays 3 and notifies
  // nobody.
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::applyVisuals() {
  float n = normalizedValue();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* f = fillRect.get()) {
    // Both anchors are reset first, so an edge moved under another direction does not linger.
    f->anchorMin = {0, 0};
    f->anchorMax = {1, 1};
    float& lo = vertical ? f->anchorMin.y : f->anchorMin.x;
    float& hi = vertical ? f->anchorMax.y : f->anchorMax.x;
    if (reversed)
      lo = 1 - n;
    else
      hi = n;
  }
  if (RectTransform* h = handleRect.get()) {
    float at = reversed ? 1 - n : n;
    if (vertical) {
      h->anchorMin = {0, at};
      h->anchorMax = {1, at};
    } else {
      h->anchorMin = {at, 0};
      h->anchorMax = {at, 1};
    }
  }
}

void Slider::dragTo(Vector2 p) {
  RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  UiRect r = rt->screenRect();
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: t = r.w > 0 ? (p.x - r.x) / r.w : 0; break;
    case SliderDirection::RightToLeft: t = r.w > 0 ? 1 - (p.x - r.x) / r.w : 0; break;
    // Screen y grows downwards, so this measures up from the bottom edge: top 100, height 200 and
    // pointer 250 give 50 / 200 = 0.25.
    case SliderDirection::BottomToTop: t = r.h > 0 ? (r.y + r.h - p.y) / r.h : 0; break;
    case SliderDirection::TopToBottom: t = r.h > 0 ? (p.y - r.y) / r.h : 0; break;
  }
  setNormalizedValue(t);
}

}  // namespace flurry
