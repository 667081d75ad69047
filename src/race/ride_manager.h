#pragma once
// A chair ride at the top of a full ramp: the racer sits on a chair that travels along a spline
// and is thrown onto the landing point at its end.
#include "platform/object.h"
#include "platform/spline.h"

namespace flurry {

class RideManager : public Component {
 public:
  /// Seat on the travelling chair; the racer is parented to it.
  Ref<Transform> playerStopPos;
  /// Landing point: child 0 of the spline's object.
  Ref<Transform> playerEndPos;
  /// The chair's path.
  Ref<SplineComputer> splineComputer;
  /// The follower that moves the chair.
  Ref<SplineFollower> splineFollower;
  /// The racer being carried.
  Ref<Transform> target;
  /// Height factor of the landing arc.
  float m_arcFactor = 0.5f;

  /// Seats `racer` and starts the chair.
  void startActivity(Transform* racer);
  /// End of the ride: unparents `racer` and hands it back by its tag.
  void startMoving(Transform* racer);
};

}  // namespace flurry
