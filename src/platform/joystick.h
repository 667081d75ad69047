#pragma once
// The on-screen dynamic joystick. It sits on a full-screen rect under a canvas; a finger that
// goes down there outside any blocking UI places the joystick under it, and the handle follows
// the drag up to `radius`. Horizontal() / Vertical() are the handle's offset divided by the
// radius (-1..1 each); released, both are 0. Arrow keys / WASD and a game pad's left stick feed
// the same two values when no finger holds it, so a race plays with any of them. Headless runs
// steer it with setScripted. It reads input before the game's Update each frame.
#include "platform/ui_element.h"
#include "platform/math.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"

namespace flurry {

class Joystick final : public UiElement {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Joystick; }
  /// Handle travel for a full deflection, canvas units.
  float radius = 130;
  /// Size of the drawn ring, canvas units.
  float backgroundSize = 300;
  /// Size of the handle, canvas units.
  float handleSize = 140;
  /// Whether arrow keys and WASD steer it.
  bool useKeyboard = true;
  /// Whether the pad's left stick steers it.
  bool usePad = true;
  /// The drawn ring; made in Awake when not set.
  Ref<RectTransform> background;
  /// The handle, a child of the ring.
  Ref<RectTransform> handle;

  /// Current deflection, -1..1; right is positive.
  float Horizontal() const { return value_.x; }
  /// Up is positive.
  float Vertical() const { return value_.y; }
  /// Both values at once.
  Vector2 Direction() const { return value_; }
  /// A finger holds it.
  bool isHeld() const { return finger_ != kNoFinger; }

  /// The game's test for "not steering": h² + v² ≤ 0.0001 (that exact value still stands).
  static bool isStanding(float h, float v) { return h * h + v * v <= 0.0001f; }
  /// The current values count as standing.
  bool standing() const { return isStanding(value_.x, value_.y); }

  /// Steers every joystick with these values, taken as given, until cleared (autopilots,
  /// scripts, tests).
  static void setScripted(float h, float v);
  /// Hands the joystick back to the player's input.
  static void clearScripted();
  /// A script steers it.
  static bool scripted();

  /// Makes the ring and handle when not set, hidden.
  void Awake() override;
  /// Lets go: values 0, visuals hidden.
  void OnDisable() override;
  /// Reads this frame's input (called by the UI system before Update).
  void tick();

 private:
  static constexpr int kNoFinger = -1000000;
  void release();
  void showAt(Vector2 screenPos);
  Vector2 toCanvas(Vector2 screenPos) const;
  int finger_ = kNoFinger;
  Vector2 centre_;  // canvas units, relative to the joystick rect's centre
  Vector2 value_;
};

}  // namespace flurry
