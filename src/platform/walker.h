#pragma once
// A character that walks where a joystick points: the controller beside the race's rolling
// racer, for the places where a character simply walks (the lobby, the Gold Rush yard).
//
// Rules:
// - Each physics step it reads the joystick (null: it stands) and moves the CharacterController
//   on its own object by the stick's direction times `speed`, turned by `viewYaw` so "up" on the
//   stick is away from the camera. Without a controller on the object it does nothing.
// - Gravity always applies, walking or not: on the ground a small push down keeps it on the
//   floor over seams, off an edge it falls faster each step up to `maxFallSpeed`.
// - While `canWalk` is false (a panel, a cut scene) it stands but still falls.
// - The body turns towards the direction it walks at `turnRate`; standing, it keeps its heading.
// - Scripts and autopilots steer it through the joystick (Joystick::setScripted), as a player
//   would: there is no second way in.
#include "platform/component.h"
#include "platform/joystick.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace flurry {

class Walker final : public Component {
 public:
  /// The stick it obeys; null: it stands.
  Ref<Joystick> joystick;
  /// Walking speed at full deflection, units per second.
  float speed = 5.0f;
  /// How fast the body turns towards its walking direction, per second (slerp factor).
  float turnRate = 10.0f;
  /// Downward acceleration, units per second squared.
  float gravity = 9.81f;
  /// Fastest fall, units per second.
  float maxFallSpeed = 30.0f;
  /// Yaw of the view in degrees: stick up walks along the view's forward on the ground.
  float viewYaw = 0.0f;
  /// False: it stands (and still falls).
  bool canWalk = true;

  void FixedUpdate() override;

  /// The stick was deflected at the last physics step.
  bool moving() const { return moving_; }
  /// Ground speed of the last step, units per second.
  float planarSpeed() const { return planarSpeed_; }
  /// Stands on floor after the last step (false without a controller).
  bool grounded() const;
  /// The world direction (unit, on the ground) the stick values (h, v) walk in for a yaw in
  /// degrees; zero for a stick at rest.
  static Vector3 directionFor(float h, float v, float viewYawDegrees);

 private:
  Ref<CharacterController> controller_;
  float fallSpeed_ = 0.0f;
  bool moving_ = false;
  float planarSpeed_ = 0.0f;
};

}  // namespace flurry
