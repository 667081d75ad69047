#pragma once
// A lift at the top of a full ramp: the racer steps into a cabin that rises between two doors
// and steps out on the next stage.
#include "platform/object.h"
#include "platform/rendering.h"

namespace flurry {

class LiftManager : public Component {
 public:
  /// Stand point in the cabin; the racer is parented to it while riding.
  Ref<Transform> playerStopPos;
  /// Where the racer steps out at the top.
  Ref<Transform> liftEndPoint;
  /// The cabin that rises.
  Ref<Transform> liftMoveable;
  /// The entry door; its material's alpha is faded.
  Ref<Transform> enterDoor;
  /// The exit door.
  Ref<Transform> exitDoor;

  /// Takes `racer` up (called by the racer standing at playerStopPos).
  void startActivity(Transform* racer);
  /// End of the ride: unparents `racer` and hands it back by its tag.
  void startMoving(Transform* racer);
};

}  // namespace flurry
