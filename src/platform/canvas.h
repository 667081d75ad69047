#pragma once
// The root of a piece of UI drawn over the scene. Its rect is the whole screen, measured in
// reference pixels: the canvas is scaled so the whole 1080×1920 reference stays on screen
// (scale factor = min(width / 1080, height / 1920)), matching width on tall screens and height
// on wide ones. Canvases draw in ascending sort order, later ones on top.
#include "platform/ui_element.h"
#include "platform/math.h"

namespace flurry {

class Canvas final : public UiElement {
 public:
  UiKind uiKind() const override { return UiKind::Canvas; }
  /// Higher draws later (on top) and is hit first.
  int sortOrder = 0;
  /// The layout's design size, pixels.
  Vector2 referenceResolution{1080, 1920};

  /// The window's drawable size in pixels; the app sets it every frame (headless: 1080×1920).
  /// Sizes below one pixel are refused with a log line.
  static void setScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The canvas's size in canvas units (the screen divided by the scale factor).
  Vector2 size() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace flurry
