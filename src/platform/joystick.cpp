/*
 * Turns a touch inside the joystick's rect into a direction of length at most 1, with the stick's
 * centre placed where the finger landed. Each tick first follows or claims a finger, then picks
 * the value: a scripted one wins, then the finger, the pad and last the keyboard. The claimed
 * finger is kept between ticks until it ends, disappears from the touch list or the component is
 * disabled.
 */
#include "platform/joystick.h"

#include <cmath>

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/input.h"

namespace flurry {
namespace {
// Shared by every joystick, so a script steers them all at once.
bool gScripted = false;
Vector2 gScriptedValue;

Vector2 clampToCircle(Vector2 v) {
  float m = v.magnitude();
  return m > 1.0f ? v / m : v;
}
}  // namespace

void Joystick::setScripted(float h, float v) {
  gScripted = true;
  gScriptedValue = {h, v};
}
void Joystick::clearScripted() {
  gScripted = false;
  gScriptedValue = {};
}
bool Joystick::scripted() { return gScripted; }

void Joystick::Awake() {
  // Parts already assigned are kept; only missing ones are built.
  if (!background) {
    GameObject* bg = GameObject::create("JoystickBackground", transform());
    auto* r = bg->AddComponent<RectTransform>();
    r->place({0.5f, 0.5f}, {backgroundSize, backgroundSize});
    auto* img = bg->AddComponent<Image>();
    img->setSprite("ring");
    img->color = Color(1, 1, 1, 0.6f);
    img->raycastTarget = false;
    background = r;
  }
  if (!handle && background) {
    GameObject* h = GameObject::create("JoystickHandle", background->transform());
    auto* r = h->AddComponent<RectTransform>();
    r->place({0.5f, 0.5f}, {handleSize, handleSize});
    auto* img = h->AddComponent<Image>();
    img->setSprite("circle");
    img->color = Color(1, 1, 1, 0.85f);
    img->raycastTarget = false;
    handle = r;
  }
  if (background) background->gameObject()->SetActive(false);
}

void Joystick::OnDisable() { release(); }

// Maps screen pixels to canvas units from the rect's centre, with y turned to point up. For a rect
// at 0,0 of 800 by 600 pixels that is 400 units wide, k is 0.5 and the point (600, 150) becomes
// (100, 75).
Vector2 Joystick::toCanvas(Vector2 p) const {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  UiRect r = rt ? rt->screenRect() : UiRect{};
  Vector2 size = rt ? rt->layoutSize() : Vector2{};
  float k = r.w > 0 ? size.x / r.w : 1.0f;
  return {(p.x - (r.x + r.w * 0.5f)) * k, -(p.y - (r.y + r.h * 0.5f)) * k};
}

void Joystick::showAt(Vector2 screenPos) {
  centre_ = toCanvas(screenPos);
  if (RectTransform* bg = background.get()) {
    // Centre anchors make the anchored position count from the same origin as toCanvas.
    bg->anchorMin = bg->anchorMax = {0.5f, 0.5f};
    bg->setAnchoredPosition(centre_);
    bg->gameObject()->SetActive(true);
  }
  if (RectTransform* h = handle.get()) h->setAnchoredPosition({0, 0});
}

void Joystick::release() {
  finger_ = kNoFinger;
  value_ = {};
  if (RectTransform* bg = background.get()) bg->gameObject()->SetActive(false);
}

void Joystick::tick() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  const UiRect area = rt ? rt->screenRect() : UiRect{0, 0, 1e9f, 1e9f};
  auto inside = [&](Vector2 p) { return p.x >= area.x && p.x < area.x + area.w && p.y >= area.y && p.y < area.y + area.h; };

  const auto& touches = Input::touches();
  if (finger_ != kNoFinger) {
    const Touch* mine = nullptr;
    for (auto& t : touches)
      if (t.fingerId == finger_) mine = &t;
    // A finger missing from the list is released too, in case its Ended frame was never seen here.
    if (!mine || mine->phase == TouchPhase::Ended) {
      release();
    } else {
      Vector2 off = toCanvas(mine->position) - centre_;
      float r = radius > 0 ? radius : 1.0f;
      float m = off.magnitude();
      // With a radius of 50, an offset of (60, 80) has length 100 and is cut to (30, 40), giving
      // the value (0.6, 0.8).
      if (m > r) off = off * (r / m);
      if (RectTransform* h = handle.get()) h->setAnchoredPosition(off);
      value_ = {off.x / r, off.y / r};
    }
  }
  if (finger_ == kNoFinger) {
    for (auto& t : touches) {
      if (t.phase != TouchPhase::Began || !inside(t.position)) continue;
      if (EventSystem::raycast(t.position)) continue;  // a touch meant for a button
      finger_ = t.fingerId;
      showAt(t.position);
      value_ = {};
      break;
    }
  }
  // Comes after the touch handling, so the finger and the drawn stick stay up to date while a
  // script sets the value.
  if (gScripted) {
    value_ = gScriptedValue;
    return;
  }
  if (finger_ != kNoFinger) return;
  value_ = {};
  if (usePad) {
    Vector2 s = Input::padStick();
    if (!isStanding(s.x, s.y)) {
      // A pad pushed to (1, 1) is cut to about (0.71, 0.71), so diagonals are no faster.
      value_ = clampToCircle(s);
      return;
    }
  }
  if (useKeyboard) {
    auto held = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); };
    // Opposite keys cancel: Right with A gives 1 - 1 = 0.
    float h = float(held(Key::Right, Key::D)) - float(held(Key::Left, Key::A));
    float v = float(held(Key::Up, Key::W)) - float(held(Key::Down, Key::S));
    // A diagonal is as strong as a straight push, as it is on the stick.
    if (h != 0 && v != 0) h *= 0.70710678f, v *= 0.70710678f;
    value_ = {h, v};
  }
}

}  // namespace flurry
