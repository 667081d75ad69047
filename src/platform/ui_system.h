#pragma once
// The UI's engine system. Each frame, before Update, it lays out every canvas, hands the
// pointers to the controls under them (presses, clicks, drags) and moves the on-screen
// joysticks and scroll lists, so game code reading them in Update sees this frame's input.
// After LateUpdate it lays out again and builds the draw list the app hands the renderer.
//
// Rules:
// - World-space canvases draw first, farthest first; then screen canvases in ascending sort order
//   (equal orders: the one enabled first below); inside a canvas, parents before children,
//   siblings in order. Later means on top. World-space canvases never catch the pointer.
// - Hit-testing takes the topmost raycast target under the point whose object is active, whose
//   graphic is enabled, that lies inside every clipping scroll list above it, and whose canvas
//   groups all block raycasts. Whatever it hits blocks what lies beneath, responsive or not.
// - A press goes to the nearest control (button, toggle, slider) at or above the hit object; it
//   responds only when interactable (see Selectable). A release over the same control without a
//   drag is a click. A drag past a few pixels goes to the nearest scroll list above and cancels
//   the press; sliders keep their own drags.
#include <map>
#include <set>
#include <vector>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_draw_list.h"

namespace flurry {

class Button;
class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class Joystick;
class LayoutGroup;
class Slider;
class Toggle;
class GameObject;
class RectTransform;
class ScrollSnap;
class Selectable;

class UiSystem final : public EngineSystem {
 public:
  /// Off: no draw list is built after each frame (a headless run, which draws nothing; button
  /// clicks and pointer hits still work from the layout made before the frame's updates).
  bool buildsDrawList = true;
  /// After cameras and audio.
  int order() const override { return 1000; }
  /// Layout, pointers, joysticks and scroll lists, before Update.
  void beforeUpdate(float dt) override;
  /// Layout and the draw list, after LateUpdate.
  void afterLateUpdate(float dt) override;
  /// Marks the layout stale: its nodes may point at the freed object.
  void onDestroyObject(GameObject* go) override;

  /// What to draw this frame, built after LateUpdate. Owned by the system; valid until the next
  /// frame's build.
  const UiDrawList& drawList() const { return drawList_; }
  /// Recomputes every rect now (after building UI in a test, before the first frame).
  void layout();
  /// Rebuilds the draw list from the current layout.
  void buildDrawList();
  /// The object of the topmost blocking raycast target under a screen point, or null. Uses the
  /// latest layout.
  GameObject* raycast(Vector2 screenPos);

  /// Canvases register themselves while enabled.
  void addCanvas(Canvas* c);
  /// Forgets a canvas (disabled or destroyed).
  void removeCanvas(Canvas* c);

 private:
  struct Node {
    GameObject* go = nullptr;
    RectTransform* rt = nullptr;
    UiRect screen;            // pixels
    UiRect layoutRect;        // canvas units before scales, y up
    float pixelsPerUnit = 1;  // canvas scale times element scales
    float alpha = 1;
    bool blocks = true;
    UiRect clip{0, 0, 1e9f, 1e9f};
  };
  struct Parts {  // an element's UI components, sorted in one pass; valid within one pass
    RectTransform* rt = nullptr;
    Selectable* sel = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    ScrollSnap* scroll = nullptr;
    LayoutGroup* layout = nullptr;
    Joystick* joystick = nullptr;
    CanvasGroup* groups[4] = {};
    int groupCount = 0;
    Graphic* graphics[4] = {};
    int graphicCount = 0;
  };
  struct Frame {  // what a parent hands its children during layout
    float lx, ly, lw, lh;  // layout-space rect, canvas units, y up
    float sx, sy, tx, ty;  // layout space → canvas units
    float alpha;
    bool blocks;
    UiRect clip;
  };
  struct Placed {  // a world-space canvas and where its object is seen
    Canvas* canvas;
    Canvas::WorldPoint at;
  };
  // The world-space canvases' shifts on screen that keep name tags apart, out of the HUD and
  // inside the screen, pixels (x right, y down; a NaN y: not drawn), one per entry of `world`.
  std::vector<Vector2> separateTags(const std::vector<Placed>& world, float screenW, float screenH) const;
  struct Pointer {
    Ref<Selectable> pressed;
    Ref<ScrollSnap> scroll;
    Vector2 start;
    Vector2 last;
    bool dragging = false;
  };

  // Lays out one element and, below it, its children: the steps below in this order.
  void visit(GameObject* go, const Frame& parent, float canvasScale, float screenH, bool fillsScreen);
  // The element's rect in its parent's layout space, and its pivot there; its layout group
  // arranged for that size.
  static UiRect placeRect(const Parts& parts, const Frame& parent, bool fillsScreen, Vector2& pivot);
  // The rect from the rect transform's anchors, size and pivot (the parent's rect without one).
  static UiRect anchoredRect(const RectTransform* rt, const Frame& parent, Vector2& pivot);
  // What the element hands its children: its rect, its scale about its pivot and its canvas
  // groups' alpha and raycast blocking (the clip is added by addNode).
  static Frame childFrame(const GameObject* go, const Parts& parts, const Frame& parent, const UiRect& rect,
                          Vector2 pivot, bool fillsScreen);
  // Records the element's node and its controls, and clips the children of a scroll list.
  // False (logged once) when a size, offset or scale is not a number: it and its children go
  // undrawn.
  bool addNode(GameObject* go, const Parts& parts, const Frame& parent, const UiRect& rect, float canvasScale,
               float screenH, Frame& childFrame);
  // Where a scroll list snaps and how far it may go, from its items as just laid out.
  void fitScrollList(ScrollSnap& snap, const UiRect& viewport);
  void handlePointers();
  void press(Pointer& p, Vector2 pos);
  void move(Pointer& p, Vector2 pos);
  void release(Pointer& p, Vector2 pos);
  const Node* hitNode(Vector2 pos) const;

  std::vector<Ref<Canvas>> canvases_;
  static Parts sort(const GameObject* go);
  std::vector<Node> nodes_;
  std::vector<Parts> parts_;   // beside nodes_, for the draw pass right after a layout
  bool stale_ = false;         // an object went since the last layout
  std::map<int, Pointer> pointers_;
  // Gathered by the layout pass for the per-frame control upkeep.
  std::vector<Ref<Selectable>> selectables_;
  std::vector<Ref<ScrollSnap>> scrolls_;
  std::vector<Ref<Joystick>> joysticks_;
  UiDrawList drawList_;
  std::set<const GameObject*> reported_;
  // Screen rects of the shown elements that keep name tags out, from the last screen pass.
  std::vector<UiRect> keepOut_;  // elements already logged for a broken rect
};

}  // namespace flurry
