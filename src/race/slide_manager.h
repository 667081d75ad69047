#pragma once
// A slide at the end of a full ramp: the racer itself slides along a spline and is thrown onto
// the landing point at its end.
#include "platform/object.h"
#include "platform/spline.h"
#include "race/ramp_ride.h"

namespace flurry {

class SlideManager : public RampRide {
 public:
  // playerStopPos: the start of the slide.
  // playerEndPos: child 0 of the spline's object, taken at startActivity.
  /// The slide's path.
  Ref<SplineComputer> splineComputer;
  /// The follower added to the racer for the slide.
  Ref<SplineFollower> splineFollower;
  /// Units per second down the slide.
  static constexpr float kSlideSpeed = 10.0f;

  /// A slide.
  RideKind kind() const override { return RideKind::Slide; }

 protected:
  /// Sends `racer` down the slide on a follower added to its own object.
  void carry(Transform* racer) override;
  /// Removes the racer's follower.
  void letGo(Transform* racer) override;
};

}  // namespace flurry
