// The UI's per-frame cost on a busy menu: layout, pointer routing and the draw list, for a race
// menu with a coin counter, a row of mode buttons, a scrolling grid of 60 level buttons, an open
// shop panel with 24 item buttons, a held joystick and a toast.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/json_line.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "scenes/bench_registry.h"

namespace flurry::bench {
namespace {

// The rect is parented before it is placed, and its anchor is given as fractions of the parent:
// {0.5, 0.5} is the centre and {1, 1} a corner.
GameObject* rectUnder(GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset = {}) {
  auto* g = GameObject::create("Rect", parent->transform());
  g->AddComponent<RectTransform>()->place(anchor, size, offset);
  return g;
}

// Builds a button from an image, a stretched outlined label and, when icon is not null, a 60 by 60
// icon. That makes two rects per button, or three with an icon, which is where most of the menu's
// elements come from.
GameObject* labelledButton(GameObject* parent, Vector2 size, const std::string& text, const char* icon) {
  auto* b = rectUnder(parent, {0.5f, 0.5f}, size);
  auto* img = b->AddComponent<Image>();
  img->cornerRadius = 24;
  img->color = Color::hex(0x3DA0E0);
  // The empty listener gives the button a click target without changing the menu while it is
  // measured.
  b->AddComponent<Button>()->onClick.AddListener([] {});
  auto* t = GameObject::create("Label", b->transform());
  RectTransform::of(t)->stretch();
  auto* txt = t->AddComponent<Text>();
  txt->text = text;
  txt->fontSize = 40;
  txt->outlineWidth = 3;
  if (icon) {
    auto* ic = rectUnder(b, {0.5f, 0.8f}, {60, 60});
    ic->AddComponent<Image>()->setSprite(icon);
  }
  return b;
}

// Builds the whole menu under one canvas and returns its number of rects, reported as "elements"
// so that a timing can be read against the size of the tree.
int buildMenu() {
  auto* cv = GameObject::create("Canvas");
  cv->AddComponent<Canvas>();
  auto* stickArea = GameObject::create("Joystick", cv->transform());
  RectTransform::of(stickArea)->stretch();
  stickArea->AddComponent<Joystick>();

  auto* coins = rectUnder(cv, {1, 1}, {320, 100}, {-180, -80});
  coins->AddComponent<Image>()->cornerRadius = 50;
  auto* coinText = GameObject::create("Coins", coins->transform());
  RectTransform::of(coinText)->stretch();
  coinText->AddComponent<Text>()->text = "$12345";

  auto* modes = rectUnder(cv, {0.5f, 0}, {1000, 220}, {0, 160});
  auto* ml = modes->AddComponent<LayoutGroup>();
  ml->kind = LayoutKind::Horizontal;
  // Four buttons of 230 with three gaps of 20 take 980 of the row's 1000.
  ml->spacing = {20, 0};
  for (const char* m : {"HURDLES", "BOSS", "GOLD", "SHOP"}) labelledButton(modes, {230, 200}, m, "star");

  auto* view = rectUnder(cv, {0.5f, 0.55f}, {1000, 900});
  view->AddComponent<Image>()->color = Color(0, 0, 0, 0.2f);
  // The content starts with no height because fitContent below sizes it to its grid. Five cells of
  // 180 with gaps of 20 fit in the width of 1000, so 60 buttons need 12 rows, or 2380 units, well
  // over the view's 900, and there is something to scroll.
  auto* content = rectUnder(view, {0.5f, 1}, {1000, 0});
  auto* gl = content->AddComponent<LayoutGroup>();
  gl->kind = LayoutKind::Grid;
  gl->cellSize = {180, 180};
  gl->spacing = {20, 20};
  gl->fitContent = true;
  // i % 3 is zero for levels 1, 4, 7 and so on, which get the check icon, while the others get the
  // lock.
  for (int i = 0; i < 60; ++i) labelledButton(content, {180, 180}, std::to_string(i + 1), i % 3 ? "lock" : "check");
  auto* snap = view->AddComponent<ScrollSnap>();
  snap->content = content->GetComponent<RectTransform>();
  snap->horizontal = false;

  auto* shop = GameObject::create("Shop", cv->transform());
  RectTransform::of(shop)->stretch();
  shop->AddComponent<CanvasGroup>()->alpha = 0.95f;
  shop->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.2f, 0.7f);
  auto* items = rectUnder(shop, {0.5f, 0.5f}, {1000, 1200});
  auto* il = items->AddComponent<LayoutGroup>();
  il->kind = LayoutKind::Grid;
  // Four columns of 230 with gaps of 20 take 980 of the width of 1000, so the 24 items form six
  // rows.
  il->cellSize = {230, 260};
  il->spacing = {20, 20};
  for (int i = 0; i < 24; ++i) labelledButton(items, {230, 260}, std::to_string(500 * (i + 1)), "coin");

  return int(cv->GetComponentsInChildren<RectTransform>(true).size());
}

std::string runUi(const BenchOptions& o) {
  Engine e;
  e.createScene("UiBench");
  // Drops touches left by an earlier scene, which would otherwise reach this menu's pointer code.
  Input::reset();
  Canvas::setScreenSize(1080, 1920);
  const int elements = buildMenu();
  Toast::show("Reward Granted!");
  const int frames = o.frames > 0 ? o.frames : 600;
  std::vector<double> us;
  us.reserve(size_t(frames));
  // The finger goes down before the loop, so the timed frames measure a held stick.
  Input::feedTouch(1, 300, 1700, true);
  for (int i = 0; i < frames; ++i) {
    // A finger circling on the joystick keeps the pointer code busy.
    float a = float(i) * 0.1f;
    // The finger moves 0.1 radians per frame on a circle of radius 80, one turn in about 63
    // frames. It is fed before the clock starts, so only the engine's frame is timed.
    Input::feedTouch(1, 300 + 80 * std::cos(a), 1700 + 80 * std::sin(a), true);
    auto t0 = std::chrono::steady_clock::now();
    e.frame(1.0f / 60.0f);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Input::reset();
  // Read after the loop, so this is the draw list of the last frame.
  const size_t quads = e.system<UiSystem>().drawList().quads.size();
  // The percentiles below index into the sorted times: with 600 frames, p50 is element 300 and p99
  // is element 594. No warm-up frame is left out, so the first layout counts too.
  std::sort(us.begin(), us.end());
  double mean = 0;
  for (double v : us) mean += v;
  mean /= double(us.size());
  return JsonLine()
      .text("bench", "ui")
      .integer("frames", frames)
      .integer("elements", elements)
      .integer("quads", (long long)quads)
      .fixed("frame_us_mean", mean, 1)
      .fixed("frame_us_p50", us[us.size() / 2], 1)
      .fixed("frame_us_p99", us[std::min(us.size() - 1, us.size() * 99 / 100)], 1)
      .str();
}

Registrar gUi("ui", runUi);

}  // namespace
}  // namespace flurry::bench
