/*
 * Turns the canvas trees into a flat list of nodes in drawing order, which is read forward to emit
 * quads and backward to find what a pointer hits. visit walks each root canvas depth first, and a
 * Frame carries rect, scale, alpha, blocking and clip from parent to child. nodes_ and parts_
 * match by index and hold raw pointers, so destroying an object marks them stale, and raycast and
 * buildDrawList then lay out again before reading them. Presses outlive a layout in pointers_,
 * keyed by finger and held through Refs.
 */
#include "platform/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/layout_group.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scroll_snap.h"
#include "platform/selectable.h"
#include "platform/slider.h"
#include "platform/tag_layout.h"
#include "platform/time.h"
#include "platform/toggle.h"

namespace flurry {
namespace {

// Pixels a pointer may wander before a press becomes a drag.
constexpr float kDragThresholdPx = 12.0f;

// Rects that do not meet give a zero size, which contains rejects for every point: spans 0..10 and
// 20..30 give x0 = 20, x1 = 10 and a width of 0.
UiRect intersect(UiRect a, UiRect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The right and bottom edges are left out, so a point on the border between two adjacent rects
// belongs to one of them.
bool contains(UiRect r, Vector2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

template <class T>
T* liveOn(const GameObject* go) {
  T* c = go->GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

// A second add keeps the canvas's first place in the list, which decides the drawing order among
// equal sort orders.
void UiSystem::addCanvas(Canvas* c) {
  for (auto& r : canvases_)
    if (r.get() == c) return;
  canvases_.push_back(c);
}

void UiSystem::removeCanvas(Canvas* c) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

void UiSystem::layout() {
  // Cleared before the pass, so an object destroyed while it runs leaves the layout marked stale
  // again.
  stale_ = false;
  parts_.clear();
  nodes_.clear();
  selectables_.clear();
  scrolls_.clear();
  joysticks_.clear();
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<Canvas*> roots;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c->isActiveAndEnabled()) continue;
    // A canvas inside another one is laid out as part of it.
    bool nested = false;
    for (Transform* t = c->transform()->parent(); t && !nested; t = t->parent())
      if (auto* up = t->gameObject()->GetComponent<Canvas>(); up && up->isActiveAndEnabled()) nested = true;
    if (!nested) roots.push_back(c);
  }
  // The sort must be stable: canvases with equal orders keep the order in which they were added.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  const float screenH = float(Canvas::screenHeight());

  // World-space canvases first, farthest first, placed where the camera sees their objects.
  std::vector<Placed> world;
  // A world-space canvas gets no nodes in this pass when there is no projector, when the
  // projection fails or when its scale is not above zero.
  if (const auto& project = Canvas::worldProjector())
    for (Canvas* c : roots) {
      Canvas::WorldPoint at;
      if (c->worldSpace && project(c->transform()->position(), at) && at.pixelsPerUnit > 0) world.push_back({c, at});
    }
  std::stable_sort(world.begin(), world.end(), [](const Placed& a, const Placed& b) { return a.at.depth > b.at.depth; });
  const std::vector<Vector2> shifts = separateTags(world, float(Canvas::screenWidth()), screenH);
  for (size_t i = 0; i < world.size(); ++i) {
    const Placed& p = world[i];
    float s = p.canvas->worldScale * p.at.pixelsPerUnit;  // screen pixels per canvas unit
    if (!(s > 0) || std::isnan(shifts[i].y)) continue;
    Vector2 size = p.canvas->worldSize;
    // Centres the canvas on its object's screen point, in canvas units with y up. With s = 0.5,
    // size 200 by 100, point (400, 300), screenH 800 and no shift, the origin is (400 / 0.5 - 100,
    // 500 / 0.5 - 50) = (700, 950), which addNode turns into pixels 350..450 across and 275..325
    // down.
    Frame f{(p.at.screen.x + shifts[i].x) / s - size.x * 0.5f, (screenH - p.at.screen.y - shifts[i].y) / s - size.y * 0.5f, size.x, size.y,
            1, 1, 0, 0, 1, false, UiRect{0, 0, 1e9f, 1e9f}};
    visit(p.canvas->gameObject(), f, s, screenH, true);
  }
  // Must come after separateTags, which needs the rects of the previous layout. It also drops
  // those the world-space canvases have just added, so tags avoid elements of screen canvases
  // alone.
  keepOut_.clear();
  for (Canvas* c : roots) {
    if (c->worldSpace) continue;
    float s = c->scaleFactor();
    Vector2 size = c->size();
    Frame f{0, 0, size.x, size.y, 1, 1, 0, 0, 1, true, UiRect{0, 0, 1e9f, 1e9f}};
    visit(c->gameObject(), f, s, screenH, true);
  }
}

// The name tags' shifts on screen (pixels right and down; a NaN y: not drawn), for `world` in its
// drawing order. The nearest tag keeps its place first; the HUD is the one laid out last frame.
std::vector<Vector2> UiSystem::separateTags(const std::vector<Placed>& world, float screenW, float screenH) const {
  std::vector<Vector2> shifts(world.size(), Vector2{0.0f, 0.0f});
  std::vector<size_t> apart;
  std::vector<UiRect> boxes;
  // World runs from far to near, so counting down gives the nearest tag the first place in boxes.
  // The test comes before the decrement, which keeps the unsigned index from wrapping at 0.
  for (size_t k = world.size(); k-- > 0;) {
    const Placed& p = world[k];
    const float s = p.canvas->worldScale * p.at.pixelsPerUnit;
    if (!p.canvas->keptApart || !(s > 0)) continue;
    const Vector2 size = p.canvas->worldSize;
    UiRect box = p.canvas->apartBox;
    // Without a usable apartBox the whole canvas is kept apart.
    if (!(box.w > 0 && box.h > 0)) box = {0, 0, size.x, size.y};
    // Canvas units from the rect's lower left (y up) to screen pixels (y down).
    const float left = p.at.screen.x + (box.x - size.x * 0.5f) * s;
    // The box's upper edge is box.y + box.h in y-up units. For a 200 by 100 canvas at s = 0.5 seen
    // at (400, 300), left is 400 - 50 = 350 and top is 300 - 25 = 275.
    const float top = p.at.screen.y - (box.y + box.h - size.y * 0.5f) * s;
    apart.push_back(k);
    boxes.push_back({left, top, box.w * s, box.h * s});
  }
  if (apart.empty()) return shifts;
  const std::vector<TagLayout::Placement> placed = TagLayout::separate(boxes, keepOut_, screenH, -1.0f, screenW);
  // Boxes skip the canvases that are not kept apart, so apart[j] leads from box j back to its
  // index in world.
  for (size_t j = 0; j < apart.size(); ++j)
    shifts[apart[j]] = placed[j].shown ? Vector2{placed[j].dx, placed[j].dy} : Vector2{0.0f, std::nanf("")};
  return shifts;
}

// The first enabled control, scroll list, layout group and joystick win, and later ones are passed
// over. Groups and graphics stop at four each, the size of their arrays. Graphics are taken even
// when disabled, because buildDrawList checks that as it emits.
UiSystem::Parts UiSystem::sort(const GameObject* go) {
  Parts p;
  for (std::size_t i = 0, n = go->componentSlots(); i < n; ++i) {
    Component* c = go->componentAt(i);
    if (!c || !c->isUiElement()) continue;
    // These casts are unchecked: a component that reports isUiElement must derive from UiElement,
    // and its uiKind must match its real class.
    auto* u = static_cast<UiElement*>(c);
    switch (u->uiKind()) {
      case UiKind::Rect: p.rt = p.rt ? p.rt : static_cast<RectTransform*>(u); break;
      case UiKind::Canvas: break;
      case UiKind::Group:
        if (p.groupCount < 4 && u->enabled()) p.groups[p.groupCount++] = static_cast<CanvasGroup*>(u);
        break;
      case UiKind::Graphic:
        if (p.graphicCount < 4) p.graphics[p.graphicCount++] = static_cast<Graphic*>(u);
        break;
      case UiKind::Button:
      case UiKind::Toggle:
      case UiKind::Slider:
      case UiKind::PointerArea: {
        if (!u->enabled() || p.sel) break;
        p.sel = static_cast<Selectable*>(u);
        if (u->uiKind() == UiKind::Button) p.button = static_cast<Button*>(u);
        if (u->uiKind() == UiKind::Toggle) p.toggle = static_cast<Toggle*>(u);
        if (u->uiKind() == UiKind::Slider) p.slider = static_cast<Slider*>(u);
        break;
      }
      case UiKind::Scroll:
        if (u->enabled() && !p.scroll) p.scroll = static_cast<ScrollSnap*>(u);
        break;
      case UiKind::Layout:
        if (u->enabled() && !p.layout) p.layout = static_cast<LayoutGroup*>(u);
        break;
      case UiKind::Joystick:
        if (u->enabled() && !p.joystick) p.joystick = static_cast<Joystick*>(u);
        break;
    }
  }
  return p;
}

void UiSystem::visit(GameObject* go, const Frame& parent, float cs, float screenH, bool fillsScreen) {
  if (!go->activeInHierarchy()) return;
  const Parts parts = sort(go);
  // Controls bring their graphics up to their values before anything is placed or drawn.
  if (parts.slider) parts.slider->applyVisuals();
  if (parts.toggle) parts.toggle->syncGraphic();
  Vector2 pivot;
  const UiRect rect = placeRect(parts, parent, fillsScreen, pivot);
  Frame f = childFrame(go, parts, parent, rect, pivot, fillsScreen);
  // For a scroll list, addNode also narrows f.clip, so it has to run before the children receive
  // f. On false the whole subtree is skipped.
  if (!addNode(go, parts, parent, rect, cs, screenH, f)) return;
  for (Transform* ch : go->transform()->children()) visit(ch->gameObject(), f, cs, screenH, false);
  // Runs after the children, since the snap positions come from the rects they have just been
  // given.
  if (parts.scroll) fitScrollList(*parts.scroll, rect);
}

UiRect UiSystem::anchoredRect(const RectTransform* rt, const Frame& parent, Vector2& pivot) {
  if (!rt) {
    pivot = {parent.lx + parent.lw * 0.5f, parent.ly + parent.lh * 0.5f};
    return {parent.lx, parent.ly, parent.lw, parent.lh};
  }
  float ax0 = parent.lx + rt->anchorMin.x * parent.lw, ay0 = parent.ly + rt->anchorMin.y * parent.lh;
  float ax1 = parent.lx + rt->anchorMax.x * parent.lw, ay1 = parent.ly + rt->anchorMax.y * parent.lh;
  // sizeDelta is added to the span between the anchors. In a parent 400 wide, both anchors at 0.5
  // with sizeDelta 100, pivot 0.5 and position 20 give width 100, pivot 220 and x = 170; anchors 0
  // and 1 with sizeDelta -20 and position 0 give width 380 and x = 10.
  const float w = (ax1 - ax0) + rt->sizeDelta.x;
  const float h = (ay1 - ay0) + rt->sizeDelta.y;
  Vector2 ap = rt->anchoredPosition();
  pivot = {ax0 + (ax1 - ax0) * rt->pivot.x + ap.x, ay0 + (ay1 - ay0) * rt->pivot.y + ap.y};
  return {pivot.x - w * rt->pivot.x, pivot.y - h * rt->pivot.y, w, h};
}

UiRect UiSystem::placeRect(const Parts& parts, const Frame& parent, bool fillsScreen, Vector2& pivot) {
  UiRect r;
  if (fillsScreen) {
    // A canvas itself is sized by the screen (or its world size) alone.
    r = anchoredRect(nullptr, parent, pivot);
  } else {
    r = anchoredRect(parts.rt, parent, pivot);
    if (parts.layout && parts.layout->fitContent) {
      // Sized by its content: arranged once to learn the size, placed again with it.
      parts.layout->arrange({r.w, r.h});
      r = anchoredRect(parts.rt, parent, pivot);
    }
  }
  // Also runs after the fitContent pass, so the children are arranged for the final size.
  if (parts.layout) parts.layout->arrange({r.w, r.h});
  return r;
}

UiSystem::Frame UiSystem::childFrame(const GameObject* go, const Parts& parts, const Frame& parent, const UiRect& r,
                                     Vector2 pv, bool fillsScreen) {
  // The element's scale (and a held button's dip) about its pivot.
  Vector3 ls = fillsScreen ? Vector3::one() : go->transform()->localScale;
  float ex = ls.x, ey = ls.y;
  if (parts.button) ex *= parts.button->visualScale(), ey *= parts.button->visualScale();
  Frame f;
  f.lx = r.x, f.ly = r.y, f.lw = r.w, f.lh = r.h;
  f.sx = parent.sx * ex;
  f.sy = parent.sy * ey;
  // The offset keeps the pivot still while the rest scales towards it. With parent scale 1 and
  // offset 0, a pivot at 100 and ex = 0.9 give tx = 10: 100 maps to 90 + 10 = 100, and 50 maps to
  // 55.
  f.tx = parent.tx + parent.sx * pv.x * (1 - ex);
  f.ty = parent.ty + parent.sy * pv.y * (1 - ey);

  f.alpha = parent.alpha;
  f.blocks = parent.blocks;
  // Groups apply in component order. Under a parent alpha of 0.5, a group at 0.5 gives 0.25, while
  // one with ignoreParentGroups gives 0.5 and also discards the groups before it on the same
  // element.
  for (int i = 0; i < parts.groupCount; ++i) {
    const CanvasGroup* g = parts.groups[i];
    if (g->ignoreParentGroups) {
      f.alpha = g->alpha;
      f.blocks = g->blocksRaycasts;
    } else {
      f.alpha *= g->alpha;
      f.blocks = f.blocks && g->blocksRaycasts;
    }
  }
  f.alpha = Mathf::Clamp01(f.alpha);
  f.clip = parent.clip;
  return f;
}

bool UiSystem::addNode(GameObject* go, const Parts& parts, const Frame& parent, const UiRect& r, float cs,
                       float screenH, Frame& f) {
  RectTransform* rt = parts.rt;
  Node n;
  n.go = go;
  n.rt = rt;
  n.layoutRect = r;
  float cx0 = f.sx * r.x + f.tx, cy0 = f.sy * r.y + f.ty;
  float cx1 = f.sx * (r.x + r.w) + f.tx, cy1 = f.sy * (r.y + r.h) + f.ty;
  // A negative scale mirrors the corners; swapping them keeps width and height from going
  // negative.
  if (cx1 < cx0) std::swap(cx0, cx1);
  if (cy1 < cy0) std::swap(cy0, cy1);
  // Canvas y points up and screen y down, so the upper edge cy1 gives the screen y. With cs = 2,
  // screenH = 800 and y from 100 to 150, the rect starts at 800 - 300 = 500 and is 100 high.
  n.screen = {cx0 * cs, screenH - cy1 * cs, (cx1 - cx0) * cs, (cy1 - cy0) * cs};
  // One test covers every term, because a NaN or an infinity anywhere makes the sum non-finite.
  if (!std::isfinite(n.screen.x + n.screen.y + n.screen.w + n.screen.h + f.sx + f.sy + f.tx + f.ty)) {
    if (reported_.insert(go).second)
      Log::error("UI: '" + go->name + "' has a size, position or scale that is not a number; not drawn");
    return false;
  }
  n.pixelsPerUnit = cs * std::fabs(f.sy);
  n.alpha = f.alpha;
  n.blocks = f.blocks;
  // The node takes its parent's clip, so a scroll list does not clip itself; the narrowed clip in
  // f reaches its children alone.
  n.clip = parent.clip;
  if (rt && rt->keepsTagsOut) keepOut_.push_back(n.screen);
  // Elements rejected above never get here, so their rect transforms keep the rects of an earlier
  // layout.
  if (rt) {
    rt->canvasRect_ = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    rt->screenRect_ = n.screen;
    rt->layoutSize_ = {r.w, r.h};
  }
  if (ScrollSnap* snap = parts.scroll) {
    f.clip = intersect(n.clip, n.screen);
    scrolls_.push_back(snap);
  }
  if (parts.sel) selectables_.push_back(parts.sel);
  if (parts.joystick) joysticks_.push_back(parts.joystick);
  // Both lists must grow together, as buildDrawList pairs them by index.
  nodes_.push_back(n);
  parts_.push_back(parts);
  return true;
}

void UiSystem::fitScrollList(ScrollSnap& snap, const UiRect& view) {
  // The list's items were laid out just now, so they are found from the back.
  auto laidOut = [&](const GameObject* g) -> const Node* {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
      if (it->go == g) return &*it;
    return nullptr;
  };
  RectTransform* content = snap.content.get();
  std::vector<float> targets;
  if (content && content->gameObject()->activeInHierarchy()) {
    float vc = snap.horizontal ? view.x + view.w * 0.5f : view.y + view.h * 0.5f;
    Vector2 ap = content->anchoredPosition();
    float base = snap.horizontal ? ap.x : ap.y;
    for (Transform* ch : content->transform()->children()) {
      const Node* item = laidOut(ch->gameObject());
      if (!item) continue;
      // layoutRect is taken before any scale, which puts it in the same units as anchoredPosition.
      const UiRect& r = item->layoutRect;
      float ic = snap.horizontal ? r.x + r.w * 0.5f : r.y + r.h * 0.5f;
      // The content position that brings this item to the middle of the view: with the view's
      // centre at 200, the item's at 350 and the content at 0, the target is -150. Items without a
      // node, such as inactive ones, give no target.
      targets.push_back(base + (vc - ic));
    }
  }
  snap.setTargets(std::move(targets));
  if (content) {
    if (const Node* laid = laidOut(content->gameObject())) {
      // Positions where the content covers the viewport; a short list rests at its start
      // (left, or top for a vertical list).
      const UiRect& r = laid->layoutRect;
      Vector2 ap = content->anchoredPosition();
      float base = snap.horizontal ? ap.x : ap.y;
      float c0 = snap.horizontal ? r.x : r.y, c1 = c0 + (snap.horizontal ? r.w : r.h);
      float v0 = snap.horizontal ? view.x : view.y, v1 = v0 + (snap.horizontal ? view.w : view.h);
      // At lo the far edges of content and view meet, at hi the near edges. A view of 0..400 over
      // content of 0..1000 at position 0 gives -600 and 0.
      float lo = base + (v1 - c1), hi = base + (v0 - c0);
      // Short content makes the limits cross: content of 0..300 in that view gives lo = 100 and hi
      // = 0, so a horizontal list is pinned at 0. A vertical list takes the other value, because y
      // points up and its start is the upper edge.
      if (lo > hi) lo = hi = snap.horizontal ? base + (v0 - c0) : base + (v1 - c1);
      snap.setBounds(lo, hi);
    }
  }
}

const UiSystem::Node* UiSystem::hitNode(Vector2 p) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = *it;
    if (!n.blocks || !contains(n.clip, p) || !contains(n.screen, p)) continue;
    // An object may have been switched off since the layout, so its state is asked again.
    if (!n.go->alive() || !n.go->activeInHierarchy()) continue;
    // Alpha plays no part here: a fully faded element still catches the pointer unless a group
    // stops it from blocking.
    for (auto* g : n.go->GetComponents<Graphic>())
      if (g->enabled() && g->raycastTarget) return &n;
  }
  return nullptr;
}

void UiSystem::onDestroyObject(GameObject* go) {
  // The nodes point at objects; the next question about them lays out afresh.
  stale_ = true;
  // Keyed by address, so a new object at the same address would otherwise count as already logged.
  reported_.erase(go);
}

GameObject* UiSystem::raycast(Vector2 screenPos) {
  if (stale_) layout();
  const Node* n = hitNode(screenPos);
  return n ? n->go : nullptr;
}

void UiSystem::press(Pointer& p, Vector2 pos) {
  p.start = p.last = pos;
  p.dragging = false;
  const Node* hit = hitNode(pos);
  if (!hit) return;
  Selectable* sel = nullptr;
  ScrollSnap* scroll = nullptr;
  // Climbs from the hit object and keeps the nearest control and the nearest scroll list, which
  // may sit on different ancestors.
  for (Transform* t = hit->go->transform(); t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!sel)
      for (auto* s : g->GetComponents<Selectable>())
        if (s->isActiveAndEnabled()) {
          sel = s;
          break;
        }
    if (!scroll) scroll = liveOn<ScrollSnap>(g);
    if (g->GetComponent<Canvas>() && !t->parent()) break;
  }
  // A control that is not interactable still ended the search above, so the press does not pass on
  // to one further up.
  if (sel && sel->IsInteractable()) {
    p.pressed = sel;
    // Counts the pointers holding this control. Each path that ends a press lowers it once:
    // release, a drag taken over by a list, a vanished finger or a restarted one.
    ++sel->pressCount_;
    sel->onPointerDown(pos);
  }
  // A pressed control that takes drags shuts the list out. When such a control is not interactable
  // p.pressed stays empty, and the list can scroll from there.
  if (scroll && !(sel && sel->takesDrag() && p.pressed)) p.scroll = scroll;
}

void UiSystem::move(Pointer& p, Vector2 pos) {
  Selectable* sel = p.pressed.get();
  if (sel && sel->takesDrag()) {
    if (!(pos == p.last)) sel->onPointerDrag(pos);
    p.last = pos;
    return;
  }
  ScrollSnap* scroll = p.scroll.get();
  if (scroll && !p.dragging && (pos - p.start).magnitude() > kDragThresholdPx) {
    p.dragging = true;
    scroll->beginDrag();
    if (sel) {
      --sel->pressCount_;
      sel->onPointerUp(pos);
    }
    p.pressed = nullptr;
    // The drag picks up from where the press was, so nothing is lost to the threshold.
    p.last = p.start;
  }
  if (scroll && p.dragging && !(pos == p.last)) {
    auto* c = scroll->gameObject()->GetComponentInParent<Canvas>();
    float s = c ? c->scaleFactor() : 1.0f;
    // Converts pixels to canvas units and turns y upward: at s = 2, a move of 30 right and 10 down
    // becomes (15, -5).
    scroll->drag({(pos.x - p.last.x) / s, -(pos.y - p.last.y) / s});
  }
  p.last = pos;
}

void UiSystem::release(Pointer& p, Vector2 pos) {
  // The last stretch of movement counts too: if it passes the threshold, move clears p.pressed and
  // no click follows.
  move(p, pos);
  if (Selectable* sel = p.pressed.get()) {
    --sel->pressCount_;
    sel->onPointerUp(pos);
    bool over = false;
    // The hit may be a descendant of the control, such as a label drawn on top of it.
    if (const Node* hit = hitNode(pos))
      over = hit->go->transform()->IsChildOf(sel->transform());
    // Interactability is asked again because it may have changed since the press.
    if (!p.dragging && over && sel->IsInteractable()) sel->handleClick();
  }
  if (ScrollSnap* s = p.scroll.get(); s && p.dragging) s->endDrag();
  p.pressed = nullptr;
  p.scroll = nullptr;
}

void UiSystem::handlePointers() {
  const auto touches = Input::touches();  // a copy: click handlers may feed input
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool seen = false;
    for (auto& t : touches) seen = seen || t.fingerId == it->first;
    if (seen) {
      ++it;
      continue;
    }
    // The finger vanished without an end (focus lost): drop the press without a click.
    if (Selectable* s = it->second.pressed.get()) {
      --s->pressCount_;
      s->onPointerUp(it->second.last);
    }
    if (ScrollSnap* s = it->second.scroll.get(); s && it->second.dragging) s->endDrag();
    it = pointers_.erase(it);
  }
  for (auto& t : touches) {
    if (t.phase == TouchPhase::Began) {
      Pointer& p = pointers_[t.fingerId];
      // A finger that begins again while still held has its old press ended without a click before
      // the new one starts.
      if (Selectable* s = p.pressed.get()) {
        --s->pressCount_;
        s->onPointerUp(p.last);
      }
      p = Pointer{};
      press(p, t.position);
      continue;
    }
    auto it = pointers_.find(t.fingerId);
    if (t.phase == TouchPhase::Ended) {
      if (it == pointers_.end()) {
        // Down and up within one frame: a tap.
        Pointer p;
        // press sets last to this position, so the move inside release sees no travel and cannot
        // start a drag.
        press(p, t.position);
        release(p, t.position);
      } else {
        release(it->second, t.position);
        pointers_.erase(it);
      }
      continue;
    }
    if (it != pointers_.end()) move(it->second, t.position);
  }
}

void UiSystem::beforeUpdate(float) {
  layout();
  // Needs the fresh nodes from layout, and runs before the ticks so that they see this frame's
  // presses and drags.
  handlePointers();
  const float dt = Time::unscaledDeltaTime;
  // The pointer handlers above may have destroyed or disabled a control since the layout, hence
  // the Ref and state checks in these loops.
  for (auto& s : selectables_)
    if (Selectable* sel = s.get(); sel && sel->isActiveAndEnabled()) sel->tickVisual(dt);
  for (auto& s : scrolls_)
    if (ScrollSnap* sc = s.get(); sc && sc->isActiveAndEnabled()) sc->tick(dt);
  for (auto& j : joysticks_)
    if (Joystick* js = j.get(); js && js->isActiveAndEnabled()) js->tick();
}

void UiSystem::afterLateUpdate(float) {
  if (!buildsDrawList) return;
  // Update may have moved, added or removed elements since the first layout of the frame.
  layout();
  buildDrawList();
}

void UiSystem::buildDrawList() {
  drawList_.clear();
  drawList_.screenWidth = Canvas::screenWidth();
  drawList_.screenHeight = Canvas::screenHeight();
  if (stale_) layout();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    const Parts& parts = parts_[i];
    if (n.alpha <= 0 || parts.graphicCount == 0 || !n.go->activeInHierarchy()) continue;
    // The control's tint reaches every graphic on its own element, but not those of its children.
    const Color tint = parts.sel ? parts.sel->tint() : Color{1, 1, 1, 1};
    UiDrawContext ctx;
    ctx.out = &drawList_;
    ctx.rect = n.screen;
    ctx.pixelsPerUnit = n.pixelsPerUnit;
    ctx.alpha = n.alpha;
    ctx.tint = tint;
    ctx.clip = n.clip;
    for (int k = 0; k < parts.graphicCount; ++k)
      if (parts.graphics[k]->enabled()) parts.graphics[k]->emit(ctx);
  }
}

}  // namespace flurry
