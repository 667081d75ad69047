/*
 * Keeps one process-wide record of pointers, keys and pad, written by the feeds and read by the
 * queries. A feed stamps its edges with the coming frame number, and a query compares that stamp
 * with the current one, so nothing has to be cleared: a press fed while the count is 10 is stamped
 * 11, reads true during frame 11 and false from 12 on. Held states and the stick carry no stamp
 * and last until the next feed changes them. Mouse and fingers share one list and one update path,
 * and the touch list is rebuilt from it on demand.
 */
#include "platform/input.h"

#include <array>
#include <cmath>

#include "platform/log.h"
#include "platform/time.h"

namespace flurry {
namespace {

constexpr int kMouseId = -1;

// One pointer, mouse or finger. The frame numbers say when it was last pressed, lifted, moved
// while down and fed at all; -1 stands for not yet.
struct Finger {
  int id = 0;
  Vector2 pos, posPrev;
  bool down = false;
  long beganFrame = -1, endedFrame = -1, movedFrame = -1, feedFrame = -1;
};

// A key or button with the frames of its last press and release.
struct Edge {
  bool held = false;
  long downFrame = -1, upFrame = -1;
  // Repeated feeds of the same state are dropped, so a key held with auto-repeat gives one press
  // only. A press and release fed for the same frame leave both stamps on it, so the down and up
  // queries both read true while held is already false.
  void feed(bool on, long frame) {
    if (on == held) return;
    held = on;
    (on ? downFrame : upFrame) = frame;
  }
};

struct State {
  std::vector<Finger> fingers;  // the mouse first when known, then real fingers
  std::array<Edge, size_t(Key::Count)> keys{};
  std::array<Edge, size_t(PadButton::Count)> pad{};
  Vector2 stick;
  float scroll = 0;
  long scrollFrame = -1;
  std::vector<Touch> list;
  long listFrame = -2;
  bool listDirty = true;
};

State& st() {
  static State s;
  return s;
}

// Feeds between frames (and from inside a frame) belong to the next frame the engine runs.
long feedFrame() { return Time::frameCount + 1; }
long nowFrame() { return Time::frameCount; }

Finger* findFinger(int id) {
  for (auto& f : st().fingers)
    if (f.id == id) return &f;
  return nullptr;
}

void feedFinger(int id, float x, float y, bool down) {
  State& s = st();
  if (!std::isfinite(x) || !std::isfinite(y)) {
    static bool reported = false;
    if (!reported) Log::error("Input: a pointer position that is not a number; ignoring it");
    reported = true;
    return;
  }
  long g = feedFrame();
  // Fingers lifted in an earlier frame are gone for good; the mouse stays known while it hovers.
  std::erase_if(s.fingers, [&](const Finger& f) {
    return f.id != kMouseId && !f.down && f.endedFrame < nowFrame() && f.endedFrame != g;
  });
  // Looked up only after the erase above, which shifts the elements and would leave an earlier
  // pointer on the wrong finger.
  Finger* f = findFinger(id);
  if (!f) {
    if (!down) return;  // a lift for a finger we never saw
    s.fingers.push_back(Finger{});
    f = &s.fingers.back();
    f->id = id;
    f->pos = f->posPrev = {x, y};
  }
  // Only the first feed for a frame moves posPrev on, so the delta spans all of that frame's
  // feeds: x going from 10 to 14 and then 19 gives 9, not 5.
  if (f->feedFrame != g) {
    f->posPrev = f->pos;
    f->feedFrame = g;
  }
  Vector2 p{x, y};
  // The press point becomes the base for the delta, so the jump from where the pointer last was
  // does not count as movement. Clearing endedFrame makes a lift and new press within one frame
  // read as a press.
  if (down && !f->down) {
    f->down = true;
    f->beganFrame = g;
    f->endedFrame = -1;
    f->posPrev = p;
  } else if (!down && f->down) {
    f->down = false;
    f->endedFrame = g;
  } else if (down && !(p == f->pos)) {
    f->movedFrame = g;
  }
  f->pos = p;
  s.listDirty = true;
}

bool fingerVisible(const Finger& f, long frame) { return f.down || f.endedFrame == frame; }

// Ended is tested first, so a tap pressed and lifted for the same frame is listed as Ended, not
// Began. The delta is zero when nothing was fed for this frame, as posPrev then belongs to an
// older one.
Touch toTouch(const Finger& f, long frame, int publishedId) {
  Touch t;
  t.fingerId = publishedId;
  t.position = f.pos;
  t.deltaPosition = f.feedFrame == frame ? f.pos - f.posPrev : Vector2{};
  if (f.endedFrame == frame)
    t.phase = TouchPhase::Ended;
  else if (f.beganFrame == frame)
    t.phase = TouchPhase::Began;
  else if (f.movedFrame == frame)
    t.phase = TouchPhase::Moved;
  else
    t.phase = TouchPhase::Stationary;
  return t;
}

}  // namespace

void Input::reset() { st() = State{}; }

void Input::beginFrame() { st().listDirty = true; }

void Input::feedPointer(float x, float y, bool down) {
  State& s = st();
  if (!findFinger(kMouseId)) {
    // The mouse is always known, even when no button is held, so its position reads back.
    Finger m;
    m.id = kMouseId;
    m.pos = m.posPrev = {x, y};
    s.fingers.insert(s.fingers.begin(), m);
  }
  feedFinger(kMouseId, x, y, down);
}

void Input::feedTouch(int fingerId, float x, float y, bool down) {
  if (fingerId < 0) fingerId = -fingerId;  // keep clear of the mouse's id
  feedFinger(fingerId, x, y, down);
}

void Input::feedKey(Key key, bool down) {
  if (key == Key::Count) return;
  st().keys[size_t(key)].feed(down, feedFrame());
}

void Input::feedScroll(float notches) {
  State& s = st();
  if (!std::isfinite(notches)) return;
  // The first notch for a new frame drops the old sum; later ones add to it.
  if (s.scrollFrame != feedFrame()) s.scroll = 0;
  s.scroll += notches;
  s.scrollFrame = feedFrame();
}

float Input::mouseScrollDelta() { return st().scrollFrame == nowFrame() ? st().scroll : 0.0f; }

Vector2 Input::mouseDelta() {
  long now = nowFrame();
  for (auto& f : st().fingers)
    if (f.id != kMouseId && f.down) return f.feedFrame == now ? f.pos - f.posPrev : Vector2{};
  if (Finger* m = findFinger(kMouseId)) return m->feedFrame == now ? m->pos - m->posPrev : Vector2{};
  return {};
}

// An axis that is not finite counts as centred. The value stays until the next feed, so a stick
// held still needs no repeats.
void Input::feedPadStick(Vector2 leftStick) {
  auto ok = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  st().stick = {ok(leftStick.x), ok(leftStick.y)};
}

void Input::feedPadButton(PadButton button, bool down) {
  if (button == PadButton::Count) return;
  st().pad[size_t(button)].feed(down, feedFrame());
}

// Rebuilds the list when a feed or beginFrame marked it dirty or the frame has changed; otherwise
// repeated calls in a frame share one result. The returned reference is to that shared list, which
// a rebuild overwrites.
const std::vector<Touch>& Input::touches() {
  State& s = st();
  long f = nowFrame();
  if (!s.listDirty && s.listFrame == f) return s.list;
  s.list.clear();
  bool anyReal = false;
  for (auto& fi : s.fingers)
    if (fi.id != kMouseId && fingerVisible(fi, f)) anyReal = true;
  for (auto& fi : s.fingers) {
    if (!fingerVisible(fi, f)) continue;
    if (fi.id == kMouseId) {
      // The mouse is left out while a real finger is visible, including the frame that finger is
      // lifted in.
      if (!anyReal) s.list.push_back(toTouch(fi, f, 0));
    } else {
      s.list.push_back(toTouch(fi, f, fi.id));
    }
  }
  s.listFrame = f;
  s.listDirty = false;
  return s.list;
}

int Input::touchCount() { return int(touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& t = touches();
  if (index < 0 || index >= int(t.size())) return Touch{};
  return t[size_t(index)];
}

Vector2 Input::mousePosition() {
  for (auto& f : st().fingers)
    if (f.id != kMouseId && f.down) return f.pos;
  if (Finger* m = findFinger(kMouseId)) return m->pos;
  return {};
}

// The button number is ignored: any pointer that is down counts.
bool Input::GetMouseButton(int) {
  for (auto& f : st().fingers)
    if (f.down) return true;
  return false;
}

bool Input::GetMouseButtonDown(int) {
  long now = nowFrame();
  for (auto& f : st().fingers)
    if (f.beganFrame == now) return true;
  return false;
}

bool Input::GetMouseButtonUp(int) {
  long now = nowFrame();
  for (auto& f : st().fingers)
    if (f.endedFrame == now) return true;
  return false;
}

// Key::Count is one past the end of the array, so it is turned away before indexing.
bool Input::GetKey(Key key) { return key != Key::Count && st().keys[size_t(key)].held; }
bool Input::GetKeyDown(Key key) { return key != Key::Count && st().keys[size_t(key)].downFrame == nowFrame(); }
bool Input::GetKeyUp(Key key) { return key != Key::Count && st().keys[size_t(key)].upFrame == nowFrame(); }

Vector2 Input::padStick() { return st().stick; }
bool Input::GetPadButton(PadButton b) { return b != PadButton::Count && st().pad[size_t(b)].held; }
bool Input::GetPadButtonDown(PadButton b) {
  return b != PadButton::Count && st().pad[size_t(b)].downFrame == nowFrame();
}

bool Input::pausePressed() { return GetKeyDown(Key::Escape) || GetPadButtonDown(PadButton::Start); }

}  // namespace flurry
