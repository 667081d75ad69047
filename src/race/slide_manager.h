#pragma once
// A slide at the top of a full ramp: the racer itself slides along a spline and is thrown onto
// the landing point at its end.
#include "platform/object.h"
#include "platform/spline.h"

namespace flurry {

class SlideManager : public Component {
 public:
  /// Start of the slide.
  Ref<Transform> playerStopPos;
  /// Landing point: child 0 of the spline's object.
  Ref<Transform> playerEndPos;
  /// The slide's path.
  Ref<SplineComputer> splineComputer;
  /// The follower added to the racer for the slide.
  Ref<SplineFollower> splineFollower;
  /// The racer sliding.
  Ref<Transform> target;
  /// Height factor of the landing arc.
  float m_arcFactor = 0.5f;

  /// Sends `racer` down the slide.
  void startActivity(Transform* racer);
  /// End of the slide: unparents `racer` and hands it back by its tag.
  void startMoving(Transform* racer);
};

}  // namespace flurry
