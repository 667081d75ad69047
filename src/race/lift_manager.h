#pragma once
// A lift at the end of a full ramp: the racer steps into a cabin that rises between two doors
// and steps out on the next stage.
#include "platform/object.h"
#include "platform/rendering.h"

namespace flurry {

class LiftManager : public Component {
 public:
  /// Local y the entry door moves to as it closes behind the racer.
  static constexpr float kEnterDoorClosedY = -0.9425129f;
  /// Local y the cabin rises to.
  static constexpr float kCabinTopY = 13.43f;
  /// Local y the exit door moves to as it opens at the top.
  static constexpr float kExitDoorOpenY = -1.464f;

  /// Stand point in the cabin; the racer is parented to it while riding.
  Ref<Transform> playerStopPos;
  /// Where the racer steps out at the top.
  Ref<Transform> liftEndPoint;
  /// The cabin that rises.
  Ref<Transform> liftMoveable;
  /// The entry door; the alpha of its MeshRenderer's material is faded.
  Ref<Transform> enterDoor;
  /// The exit door.
  Ref<Transform> exitDoor;

  /// Takes `racer` up (called by the racer standing at playerStopPos). The cabin and the doors
  /// stay where the ride leaves them.
  void startActivity(Transform* racer);
  /// End of the ride: unparents `racer` and hands it back by its tag; the player gets a cheer.
  void startMoving(Transform* racer);

 private:
  void fadeEnterDoor(float alpha);
};

}  // namespace flurry
