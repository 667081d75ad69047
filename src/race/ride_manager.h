#pragma once
// A chair ride at the end of a full ramp: the racer sits on a chair that travels along a spline
// and is thrown onto the landing point at its end.
#include "platform/object.h"
#include "platform/spline.h"
#include "race/ramp_ride.h"

namespace flurry {

class RideManager : public RampRide {
 public:
  // playerStopPos: the seat on the travelling chair; the racer is parented to it.
  // playerEndPos: child 0 of the spline's object, taken on the first frame.
  /// The chair's path.
  Ref<SplineComputer> splineComputer;
  /// The follower on this object that moves the chair.
  Ref<SplineFollower> splineFollower;

  /// A chair ride.
  RideKind kind() const override { return RideKind::Ride; }
  /// Takes the own follower (not following yet), its spline and the landing point.
  void Start() override;

 protected:
  /// Seats `racer` and starts the chair.
  void carry(Transform* racer) override;
  /// Stops listening for the chair's arrival.
  void letGo(Transform* racer) override;

 private:
  ListenerId endListener_ = 0;
};

}  // namespace flurry
