#pragma once
// A patch of UI that reports presses, drags and releases on it (a touch pad that turns the shop's
// preview, a hold-to-charge spot). It needs a raycast-target graphic on its object or below, and
// keeps its drags from any scroll list above.
#include "platform/selectable.h"
#include "platform/ui_event.h"

namespace flurry {

class PointerArea final : public Selectable {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::PointerArea; }
  /// Called with the screen position (pixels) when a pointer goes down on it.
  UiEvent<Vector2> onDown;
  /// Called with the position each frame the pressing pointer moves.
  UiEvent<Vector2> onDrag;
  /// Called with the position when the pressing pointer is lifted, wherever it is.
  UiEvent<Vector2> onUp;

  /// A pointer holds it.
  bool isHeld() const { return isPressed(); }

  /// Reports the press.
  void onPointerDown(Vector2 p) override { onDown.Invoke(p); }
  /// Reports the drag.
  void onPointerDrag(Vector2 p) override { onDrag.Invoke(p); }
  /// Reports the release.
  void onPointerUp(Vector2 p) override { onUp.Invoke(p); }
  /// Drags on it are its own.
  bool takesDrag() const override { return true; }
  /// Presses are tinted by nothing: it is usually invisible.
  PointerArea() { pressedColor = normalColor; }
};

}  // namespace flurry
