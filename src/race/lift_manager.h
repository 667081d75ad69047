#pragma once
// A lift at the end of a full ramp: the racer steps into a cabin that rises between two doors
// and steps out on the next stage.
#include "platform/object.h"
#include "platform/rendering.h"
#include "race/ramp_ride.h"

namespace flurry {

class LiftManager : public RampRide {
 public:
  /// Local y the entry door moves to as it closes behind the racer.
  static constexpr float kEnterDoorClosedY = -0.9425129f;
  /// Local y the cabin rises to.
  static constexpr float kCabinTopY = 13.43f;
  /// Local y the exit door moves to as it opens at the top.
  static constexpr float kExitDoorOpenY = -1.464f;

  // playerStopPos: the stand point in the cabin; the racer is parented to it while riding.
  /// Where the racer steps out at the top.
  Ref<Transform> liftEndPoint;
  /// The cabin that rises.
  Ref<Transform> liftMoveable;
  /// The entry door; the alpha of its MeshRenderer's material is faded.
  Ref<Transform> enterDoor;
  /// The exit door.
  Ref<Transform> exitDoor;

  /// A lift.
  RideKind kind() const override { return RideKind::Lift; }
  /// End of the ride: hands `racer` back; the player gets a cheer.
  void startMoving(Transform* racer) override;

 protected:
  /// Takes `racer` up. The cabin and the doors stay where the ride leaves them.
  void carry(Transform* racer) override;

 private:
  void fadeEnterDoor(float alpha);
};

}  // namespace flurry
