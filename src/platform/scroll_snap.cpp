/*
 * Moves a content rect along one axis, by dragging or by easing towards a target. Layout supplies
 * item positions through setTargets() and limits through setBounds(); drags move the content
 * directly, and endDrag() picks a page for tick() to approach. settled_ is cleared by a drag or a
 * page request and set again on arrival.
 */
#include "platform/scroll_snap.h"

#include <cmath>

namespace flurry {

float ScrollSnap::axisPos() const {
  RectTransform* c = content.get();
  if (!c) return 0;
  Vector2 p = c->anchoredPosition();
  return horizontal ? p.x : p.y;
}

void ScrollSnap::setAxisPos(float v) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  (horizontal ? p.x : p.y) = v;
  c->setAnchoredPosition(p);
}

void ScrollSnap::goToScreen(int page, bool instant) {
  int count = pageCount();
  // Before any layout the count is 0, so the request is kept and setTargets() limits it later.
  int clamped = count > 0 ? std::clamp(page, 0, count - 1) : std::max(page, 0);
  settled_ = false;
  jump_ = instant;
  if (clamped != page_) {
    page_ = clamped;
    onPageChanged.Invoke(page_);
  }
}

void ScrollSnap::setTargets(std::vector<float> targets) {
  targets_ = std::move(targets);
  if (!targets_.empty() && page_ >= int(targets_.size())) goToScreen(int(targets_.size()) - 1);
  if (jump_ && !targets_.empty()) {
    setAxisPos(targets_[size_t(page_)]);
    jump_ = false;
    settled_ = true;
  }
}

void ScrollSnap::setBounds(float minPos, float maxPos) {
  minPos_ = std::min(minPos, maxPos);
  maxPos_ = std::max(minPos, maxPos);
  hasBounds_ = true;
}

void ScrollSnap::beginDrag() {
  dragging_ = true;
  settled_ = false;
  dragTotal_ = 0;
}

void ScrollSnap::drag(Vector2 delta) {
  float d = horizontal ? delta.x : delta.y;
  dragTotal_ += d;
  setAxisPos(axisPos() + d);
}

void ScrollSnap::endDrag() {
  dragging_ = false;
  if (!snap || targets_.empty()) return;
  float pos = axisPos();
  int nearest = 0;
  for (int i = 1; i < int(targets_.size()); ++i)
    if (std::fabs(targets_[size_t(i)] - pos) < std::fabs(targets_[size_t(nearest)] - pos)) nearest = i;
  // With targets 0, -300, -600 and page 0, a release at -100 is still nearest page 0, but 100
  // exceeds the default 80, so page 1 is chosen. goToScreen() clamps a step past either end.
  if (nearest == page_ && std::fabs(dragTotal_) > flickDistance) {
    // With items laid out left to right the later ones sit at lower content positions, so a
    // drag to the left brings the next one in.
    int dir = (targets_.size() > 1 && targets_[1] < targets_[0]) ? -1 : 1;
    nearest += dragTotal_ * float(dir) > 0 ? 1 : -1;
  }
  goToScreen(nearest);
}

void ScrollSnap::tick(float dt) {
  if (dragging_) return;
  float pos = axisPos();
  float target = pos;
  if (!snap) {
    if (!hasBounds_) return;
    target = std::clamp(pos, minPos_, maxPos_);
  } else {
    if (targets_.empty() || page_ >= int(targets_.size())) return;
    target = targets_[size_t(page_)];
  }
  // The exponential makes the easing independent of frame rate: speed 14 at 1/60 s covers about 21
  // % of the remaining distance.
  float k = 1.0f - std::exp(-std::max(snapSpeed, 0.1f) * dt);
  float next = pos + (target - pos) * k;
  // Easing alone only approaches the target, so the last half unit is closed at once.
  if (std::fabs(target - next) < 0.5f) {
    next = target;
    settled_ = true;
  }
  setAxisPos(next);
}

}  // namespace flurry
