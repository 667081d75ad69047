#pragma once
// The root of a piece of UI drawn over the scene. Its rect is the whole screen, measured in
// reference pixels: the canvas is scaled so the whole 1080×1920 reference stays on screen
// (scale factor = min(width / 1080, height / 1920)), matching width on tall screens and height
// on wide ones. Canvases draw in ascending sort order, later ones on top.
//
// A world-space canvas (name tags over racers) is a rect of `worldSize` canvas units centred on
// its object, always facing the camera: the camera's projector (set by whoever owns the camera)
// places it on screen each frame, sized by its distance. World-space canvases draw under every
// screen canvas, farthest first, and never catch the pointer.
#include <functional>

#include "platform/ui_element.h"
#include "platform/math.h"
#include "platform/ui_draw_list.h"

namespace flurry {

class Canvas final : public UiElement {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Canvas; }
  /// Higher draws later (on top) and is hit first.
  int sortOrder = 0;
  /// The layout's design size, pixels.
  Vector2 referenceResolution{1080, 1920};
  /// Drawn at its object's place in the world instead of over the whole screen.
  bool worldSpace = false;
  /// World-space canvases: the rect's size in canvas units, and world units per canvas unit.
  Vector2 worldSize{300, 100};
  /// World units per canvas unit.
  float worldScale = 0.01f;
  /// World-space canvases: kept clear of the others that are kept apart and of the HUD (every
  /// element marked `keepsTagsOut`), moved up or down on screen or, with no room, not drawn
  /// (platform/tag_layout.h). Name tags set it.
  bool keptApart = false;
  /// The part of the rect that must stay clear, canvas units from its lower left, y up (zero
  /// size: the whole rect).
  UiRect apartBox{};

  /// Where a world point lands on screen: pixels (origin top left, y down), screen pixels per
  /// world unit at its distance, and the distance along the view.
  struct WorldPoint {
    /// Screen pixels, origin top left, y down.
    Vector2 screen;
    /// Screen pixels per world unit at the point's distance.
    float pixelsPerUnit = 0;
    /// Distance along the view, world units (larger is farther).
    float depth = 0;
  };
  /// Projects a world point; returns false when the point is not in view (behind the camera).
  using WorldProjector = std::function<bool(Vector3 world, WorldPoint& out)>;
  /// Sets the projector world-space canvases are placed with (empty: they are not drawn).
  static void setWorldProjector(WorldProjector projector);
  /// The projector in use (empty when none).
  static const WorldProjector& worldProjector();

  /// The window's drawable size in pixels; the app sets it every frame (headless: 1080×1920).
  /// Sizes below one pixel are refused with a log line.
  static void setScreenSize(int width, int height);
  /// Drawable width, pixels.
  static int screenWidth();
  /// Drawable height, pixels.
  static int screenHeight();

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The canvas's size in canvas units (the screen divided by the scale factor).
  Vector2 size() const;

  /// Registers with the UI system.
  void OnEnable() override;
  /// Leaves the UI system.
  void OnDisable() override;
};

}  // namespace flurry
