#pragma once
// Places the active children of its object in a row, a column or a grid, in sibling order, so a
// list built in code (shop buttons, level buttons) needs no positions of its own.
#include "platform/ui_element.h"
#include "platform/math.h"

namespace flurry {

enum class LayoutKind { Horizontal, Vertical, Grid };

class LayoutGroup final : public UiElement {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Layout; }
  /// Row, column or grid.
  LayoutKind kind = LayoutKind::Vertical;
  /// Gap between children (row / column: x or y; grid: both), canvas units.
  Vector2 spacing{0, 0};
  /// Grid cells, canvas units (rows and columns keep each child's own size).
  Vector2 cellSize{200, 200};
  /// Grid columns; 0 fits as many as the width holds.
  int columns = 0;
  /// Space kept free inside the edges, canvas units.
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  /// Grows the object's own size along the stacking axis to hold every child (scroll content).
  bool fitContent = false;

  /// Positions the children inside `ownSize` (canvas units); called by the UI system each layout.
  void arrange(Vector2 ownSize);
};

}  // namespace flurry
