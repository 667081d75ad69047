/*
 * Reads and writes a UI element's layout values, keeping the offset in the Transform's
 * localPosition rather than in a field of its own.
 */
#include "platform/rect_transform.h"

#include "platform/game_object.h"
#include "platform/transform.h"

namespace flurry {

Vector2 RectTransform::anchoredPosition() const {
  Vector3 p = transform()->localPosition;
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  // Only x and y are written, so the local z survives a move, stretch() or place().
  Vector3& lp = transform()->localPosition;
  lp.x = p.x;
  lp.y = p.y;
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  setAnchoredPosition({0, 0});
}

void RectTransform::place(Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivotAt) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  pivot = pivotAt;
  setAnchoredPosition(offset);
}

// Looks for an existing component first, so repeated calls do not add a second.
RectTransform* RectTransform::of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

}  // namespace flurry
