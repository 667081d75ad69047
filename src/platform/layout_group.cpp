/*
 * Lays out child rects by setting their anchors, pivots and positions, then resizes the owner if
 * asked. arrange() first gathers the active children that have a RectTransform; rows and columns
 * then advance a running cursor, while a grid works from each child's index. The fitContent step
 * reuses that cursor, or the row count, so it has to come after the placing.
 */
#include "platform/layout_group.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/rect_transform.h"

namespace flurry {

void LayoutGroup::arrange(Vector2 ownSize) {
  std::vector<RectTransform*> items;
  for (Transform* t : transform()->children())
    if (t->gameObject()->activeSelf())
      if (auto* r = t->gameObject()->GetComponent<RectTransform>()) items.push_back(r);
  float cursor = 0;
  int cols = columns;
  if (kind == LayoutKind::Grid && cols <= 0) {
    // n cells need n - 1 gaps, so one spacing is added before dividing: width 1000 with cells of
    // 200 and gaps of 20 gives 1020 / 220, so 4 columns.
    float avail = ownSize.x - paddingLeft - paddingRight + spacing.x;
    cols = std::max(1, int(std::floor(avail / std::max(cellSize.x + spacing.x, 1.0f))));
  }
  for (size_t i = 0; i < items.size(); ++i) {
    RectTransform* r = items[i];
    // With a centred pivot the position is the child's middle, hence the half sizes below.
    r->pivot = {0.5f, 0.5f};
    switch (kind) {
      case LayoutKind::Horizontal:
        r->anchorMin = r->anchorMax = {0, 0.5f};
        r->setAnchoredPosition({paddingLeft + cursor + r->sizeDelta.x * 0.5f, (paddingBottom - paddingTop) * 0.5f});
        cursor += r->sizeDelta.x + spacing.x;
        break;
      case LayoutKind::Vertical:
        r->anchorMin = r->anchorMax = {0.5f, 1};
        // Offsets from the top anchor are negative because y points up.
        r->setAnchoredPosition({(paddingLeft - paddingRight) * 0.5f, -(paddingTop + cursor + r->sizeDelta.y * 0.5f)});
        cursor += r->sizeDelta.y + spacing.y;
        break;
      case LayoutKind::Grid: {
        int c = int(i) % cols, row = int(i) / cols;
        r->anchorMin = r->anchorMax = {0, 1};
        r->sizeDelta = cellSize;
        r->setAnchoredPosition({paddingLeft + float(c) * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                                -(paddingTop + float(row) * (cellSize.y + spacing.y) + cellSize.y * 0.5f)});
        break;
      }
    }
  }
  if (!fitContent) return;
  RectTransform* own = gameObject()->GetComponent<RectTransform>();
  if (!own) return;
  // The cursor ends with a gap after the last child, which is taken off again; with no children
  // there is none.
  float gapX = items.empty() ? 0 : spacing.x, gapY = items.empty() ? 0 : spacing.y;
  switch (kind) {
    case LayoutKind::Horizontal: own->sizeDelta.x = paddingLeft + paddingRight + cursor - gapX; break;
    case LayoutKind::Vertical: own->sizeDelta.y = paddingTop + paddingBottom + cursor - gapY; break;
    case LayoutKind::Grid: {
      // Rounds up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows.
      int rows = items.empty() ? 0 : (int(items.size()) + cols - 1) / cols;
      own->sizeDelta.y = paddingTop + paddingBottom + float(rows) * (cellSize.y + spacing.y) - (rows ? spacing.y : 0);
      break;
    }
  }
}

}  // namespace flurry
