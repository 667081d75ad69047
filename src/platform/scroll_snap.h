#pragma once
// A scroll list that settles with one item centred. It sits on the viewport object; the items
// are the active children of `content`, which a drag moves. Releasing a drag snaps to the item
// nearest the centre, or to the neighbour in the drag's direction after a short flick. With
// `snap` off it is a plain scroll list: the content stays where it is dropped, drawn back only
// so it covers the viewport (a short list rests at its start). The viewport clips what lies
// outside it.
#include <vector>

#include "platform/ui_element.h"
#include "platform/math.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "platform/ui_event.h"

namespace flurry {

class ScrollSnap final : public UiElement {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Scroll; }
  /// The moving rect holding the items.
  Ref<RectTransform> content;
  /// Scrolls along x (else along y).
  bool horizontal = true;
  /// Settles on items; false scrolls freely within the content's bounds.
  bool snap = true;
  /// How fast it settles: the remaining distance shrinks by e each 1/snapSpeed seconds (unscaled).
  float snapSpeed = 14.0f;
  /// Drag (canvas units) past which a release goes on to the neighbouring item.
  float flickDistance = 80.0f;
  /// Called with the index of the item it now settles on, whenever that changes.
  UiEvent<int> onPageChanged;

  /// Items seen by the last layout pass.
  int pageCount() const { return int(targets_.size()); }
  /// The item it is centred on or heading for.
  int currentPage() const { return page_; }
  /// Heads for an item (clamped to the list); `instant` jumps there at the next layout.
  void goToScreen(int page, bool instant = false);
  /// Heads for the next item (stays on the last).
  void nextScreen() { goToScreen(page_ + 1); }
  /// Heads for the previous item (stays on the first).
  void previousScreen() { goToScreen(page_ - 1); }
  /// Not dragged and resting on its item.
  bool isSettled() const { return !dragging_ && settled_; }

  // Driven by the UI system.
  /// The content positions (anchored, along the axis) that centre each item, from a layout.
  void setTargets(std::vector<float> targets);
  /// The content positions (anchored, along the axis) between which it covers the viewport.
  void setBounds(float minPos, float maxPos);
  /// A pointer started dragging the content.
  void beginDrag();
  /// Moves the content by a pointer movement in canvas units.
  void drag(Vector2 delta);
  /// The drag ended: picks the item to settle on.
  void endDrag();
  /// Moves towards the current item, seconds of unscaled time.
  void tick(float unscaledDt);

 private:
  float axisPos() const;
  void setAxisPos(float v);
  std::vector<float> targets_;
  float minPos_ = 0, maxPos_ = 0;
  bool hasBounds_ = false;
  int page_ = 0;
  bool dragging_ = false;
  bool settled_ = true;
  bool jump_ = false;
  float dragTotal_ = 0;
};

}  // namespace flurry
