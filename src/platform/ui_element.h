#pragma once
// The common base of the components the UI system looks for on each element, so one pass over
// an object's components finds them all (the layout visits every element twice a frame).
#include "platform/component.h"

namespace flurry {

/// What a UI component is, for the UI system's sorting.
enum class UiKind { Rect, Canvas, Group, Graphic, Button, Toggle, Slider, PointerArea, Scroll, Layout, Joystick };

class UiElement : public Component {
 public:
  /// Which of the UI system's kinds this is.
  virtual UiKind uiKind() const = 0;

 protected:
  UiElement() { uiElement_ = true; }
  UiElement(const UiElement& other) : Component(other) { uiElement_ = true; }
};

}  // namespace flurry
