#pragma once
// Questions about the pointer and the UI, for game code that must not react to a touch meant
// for a button (the joystick, the shop's orbit camera).
#include "platform/math.h"

namespace flurry {

class GameObject;

class EventSystem {
 public:
  /// The pointer (mouse, or the first finger) is over a UI element that blocks it.
  static bool IsPointerOverGameObject();
  /// That finger (Input::touches() id) is over a UI element that blocks it; false when unknown.
  static bool IsPointerOverGameObject(int fingerId);
  /// The topmost blocking UI element at a screen point, or null.
  static GameObject* raycast(Vector2 screenPos);
};

}  // namespace flurry
