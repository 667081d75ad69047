#pragma once
// A slide at the end of a full ramp: the racer itself slides along a spline and is thrown onto
// the landing point at its end.
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/spline.h"

namespace flurry {

class SlideManager : public Component {
 public:
  /// Start of the slide.
  Ref<Transform> playerStopPos;
  /// Landing point: child 0 of the spline's object, taken at startActivity.
  Ref<Transform> playerEndPos;
  /// The slide's path.
  Ref<SplineComputer> splineComputer;
  /// The follower added to the racer for the slide.
  Ref<SplineFollower> splineFollower;
  /// The racer sliding.
  Ref<Transform> target;
  /// Height factor of the landing arc.
  float m_arcFactor = 0.5f;
  /// Units per second down the slide.
  static constexpr float kSlideSpeed = 10.0f;
  /// Seconds the landing throw takes.
  static constexpr float kThrowSeconds = 2.0f;

  /// Sends `racer` down the slide on a follower added to its own object.
  void startActivity(Transform* racer);
  /// The racer arrived (`percent`: the fraction the follower reports): removes its follower
  /// and throws it onto the landing point. Any arrival counts, so the racer is always handed
  /// back.
  void reachEnd(double percent);
  /// Throws `racer` from `start` to `destination` over `duration` seconds, then startMoving.
  Routine throwFromTo(Ref<Transform> racer, Vector3 start, Vector3 destination, float duration);
  /// Peak offset of the landing arc (see rideArcVector).
  static Vector3 computeArcVector(Vector3 start, Vector3 destination, float arcFactor);
  /// End of the slide: unparents `racer` and hands it back by its tag.
  void startMoving(Transform* racer);

 private:
  bool thrown_ = false;  // the one racer of this slide is on its way to the landing
};

}  // namespace flurry
