#pragma once
// Player input as the game reads it: one pointer (the mouse counts as a single touch), the touch
// list, keys and a game pad. The app feeds it between frames (app/input_sdl.cpp on desktop,
// scripts and autopilots in headless runs); the game only reads it.
//
// "This frame" means the next engine frame after the feed: every edge (key down, touch began,
// pause) is stamped with the frame it belongs to and reads false once that frame is over, so a
// feed that nobody reads never lingers, and a headless run needs no extra bookkeeping.
#include <vector>

#include "platform/math.h"

namespace flurry {

/// Keys the game knows about; everything else is ignored at the feed.
enum class Key {
  Left, Right, Up, Down,
  W, A, S, D,
  Space, Escape, Enter, Backspace, Tab,
  F11,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen, in screen pixels (origin top left, y down).
struct Touch {
  /// Stable while the finger is down; the mouse is 0.
  int fingerId = 0;
  /// Screen pixels.
  Vector2 position;
  /// Pixels moved since the previous frame.
  Vector2 deltaPosition;
  /// Where the finger is in its life this frame.
  TouchPhase phase = TouchPhase::Began;
};

/// Game pad buttons, named after their place on a common pad.
enum class PadButton { South, East, West, North, Start, Back, LeftShoulder, RightShoulder, Count };

class Input {
 public:
  // ---- feeds (the app, scripts) ----
  /// Forgets everything (held keys, touches, pad); tests and a new run start from here.
  static void reset();
  /// Marks the start of the app's event pump for a frame. Edges expire by themselves; this only
  /// remembers where the pointer was, for the deltas.
  static void beginFrame();
  /// The mouse: position in screen pixels and whether its main button is held.
  static void feedPointer(float x, float y, bool down);
  /// A finger: down, moved (down and already known) or lifted (down = false).
  static void feedTouch(int fingerId, float x, float y, bool down);
  /// A key went down or up.
  static void feedKey(Key key, bool down);
  /// The mouse wheel, notches (positive away from the user); notches of one frame add up.
  static void feedScroll(float notches);
  /// The pad's left stick, each axis -1..1 (values are kept as given, clamped to -1..1).
  static void feedPadStick(Vector2 leftStick);
  /// A pad button went down or up.
  static void feedPadButton(PadButton button, bool down);

  // ---- queries (the game) ----
  /// Where the pointer is (mouse, or the first finger), screen pixels.
  static Vector2 mousePosition();
  /// Pixels the pointer moved this frame (x right, y down).
  static Vector2 mouseDelta();
  /// Wheel notches this frame.
  static float mouseScrollDelta();
  /// The pointer is held (mouse button, or any finger).
  static bool GetMouseButton(int button = 0);
  /// The pointer went down / up this frame.
  static bool GetMouseButtonDown(int button = 0);
  /// The pointer was lifted this frame.
  static bool GetMouseButtonUp(int button = 0);
  /// Fingers on the screen this frame, the mouse as finger 0 when no real finger is down.
  /// Ended touches stay in the list for the frame they ended in.
  static int touchCount();
  /// Touch by index in touches(); a default touch when out of range.
  static Touch GetTouch(int index);
  /// This frame's touches; valid until the next feed.
  static const std::vector<Touch>& touches();

  /// The key is held.
  static bool GetKey(Key key);
  /// The key went down this frame.
  static bool GetKeyDown(Key key);
  /// The key went up this frame.
  static bool GetKeyUp(Key key);

  /// The pad's left stick, -1..1 per axis.
  static Vector2 padStick();
  /// The pad button is held.
  static bool GetPadButton(PadButton b);
  /// The pad button went down this frame.
  static bool GetPadButtonDown(PadButton b);

  /// Escape, or the pad's start button, went down this frame: the game's pause request.
  static bool pausePressed();
};

}  // namespace flurry
