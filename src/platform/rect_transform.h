#pragma once
// Where a UI element sits inside its parent's rect: anchors, pivot, offset and size, in canvas
// units (the canvas's reference pixels, y up). The offset from the anchor point is the object's
// local position, so position tweens (localMove) slide UI panels as they do scene objects, and
// the object's local scale scales the element (and its children) about its pivot.
#include "platform/ui_element.h"
#include "platform/math.h"
#include "platform/ui_draw_list.h"

namespace flurry {

class RectTransform final : public UiElement {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Rect; }
  /// Lower-left anchor, fractions of the parent's rect (0..1).
  Vector2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor, fractions of the parent.
  Vector2 anchorMax{0.5f, 0.5f};
  /// The point of the element that the offset places, fraction of its own size.
  Vector2 pivot{0.5f, 0.5f};
  /// Size added to the anchors' span, canvas units (the plain size when both anchors agree).
  Vector2 sizeDelta{100, 100};
  /// Part of the HUD: world-space canvases kept apart (name tags) stay out of this element's
  /// rect as laid out in the last pass, while it is shown.
  bool keepsTagsOut = false;

  /// Offset of the pivot from the anchor point, canvas units, y up (the local position's x, y).
  Vector2 anchoredPosition() const;
  /// Moves the pivot to `p` from the anchor point (writes the local position).
  void setAnchoredPosition(Vector2 p);

  /// Fills the parent: anchors 0..1, no size delta, no offset.
  void stretch();
  /// Anchors at one point of the parent (x, y fractions) with this size and offset.
  void place(Vector2 anchor, Vector2 size, Vector2 offset = {}, Vector2 pivotAt = {0.5f, 0.5f});

  /// The rect of the last layout pass in canvas units (origin at the canvas's lower left, y up),
  /// scales of the element and its parents applied.
  UiRect canvasRect() const { return canvasRect_; }
  /// The same in screen pixels (origin top left, y down), as drawn.
  UiRect screenRect() const { return screenRect_; }
  /// Size of the rect before any scale, canvas units.
  Vector2 layoutSize() const { return layoutSize_; }

  /// The element's rect transform, added with its defaults when missing. Null for null.
  static RectTransform* of(GameObject* go);

 private:
  friend class UiSystem;
  UiRect canvasRect_{};
  UiRect screenRect_{};
  Vector2 layoutSize_{};
};

}  // namespace flurry
