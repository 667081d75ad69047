#pragma once
// The yard's playable layer: a real UI over it (coin counter, a button that shows a toast, a
// pause button with its panel) and the dynamic joystick steering the player, so the app shell
// can be tried end to end before the race exists.
#include <functional>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class Joystick;

/// Steers its object with the joystick at the race's walking speed while the stick is held.
class YardSteer final : public Component {
 public:
  /// Units per second at full deflection, as the player's racer walks.
  float speed = 6.0f;
  /// How far from the lane centre line the player may wander (the yard is fenced there).
  float halfWidth = 4.2f;
  Ref<Joystick> joystick;
  /// True while the stick moved the player this frame; the yard's own walk stands aside.
  bool steering = false;

  void Update() override;
};

/// Escape or the pad's Start toggles the pause panel, as the pause button does.
class YardPauseKey final : public Component {
 public:
  std::function<void()> toggle;
  void Update() override;
};

/// Builds the canvas with its widgets and puts a YardSteer on `player`.
void addYardShowcase(GameObject* player);

}  // namespace flurry
