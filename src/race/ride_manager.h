#pragma once
// A chair ride at the end of a full ramp: the racer sits on a chair that travels along a spline
// and is thrown onto the landing point at its end.
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/spline.h"

namespace flurry {

class RideManager : public Component {
 public:
  /// Seat on the travelling chair; the racer is parented to it.
  Ref<Transform> playerStopPos;
  /// Landing point: child 0 of the spline's object, taken on the first frame.
  Ref<Transform> playerEndPos;
  /// The chair's path.
  Ref<SplineComputer> splineComputer;
  /// The follower on this object that moves the chair.
  Ref<SplineFollower> splineFollower;
  /// The racer being carried.
  Ref<Transform> target;
  /// Height factor of the landing arc.
  float m_arcFactor = 0.5f;
  /// Seconds the landing throw takes.
  static constexpr float kThrowSeconds = 2.0f;

  /// Takes the own follower (not following yet), its spline and the landing point.
  void Start() override;
  /// Seats `racer` and starts the chair.
  void startActivity(Transform* racer);
  /// The chair arrived (`percent`: the fraction the follower reports): throws the racer onto
  /// the landing point. Any arrival counts, so a carried racer is always handed back; the
  /// ride ends once.
  void reachEnd(double percent);
  /// Throws `racer` from `start` to `destination` over `duration` seconds, then startMoving.
  Routine throwFromTo(Ref<Transform> racer, Vector3 start, Vector3 destination, float duration);
  /// Peak offset of the landing arc (see rideArcVector).
  static Vector3 computeArcVector(Vector3 start, Vector3 destination, float arcFactor);
  /// End of the ride: unparents `racer` and hands it back by its tag.
  void startMoving(Transform* racer);

 private:
  ListenerId endListener_ = 0;
  bool thrown_ = false;  // the ride's one racer is on its way to the landing
};

}  // namespace flurry
