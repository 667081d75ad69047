#pragma once
// Builds the lift, chair ride or slide that ends a ramp lane, in the stair's own frame: z runs
// from the gate edge (0) over the gap to the next stage (the gate's length), which stands the
// gate's rise higher.
//
//   Stair
//     Lift (LiftManager)           the ramp under it is laid flat: a bridge to the lift shaft
//       Shaft                      posts and the head frame
//       Rise                       scaled so the cabin's authored top height is the stage rise
//         Cabin (liftMoveable)     its scale undoes Rise's, so the cabin is true to size
//           PlayerStopPos, LiftEndPoint (on the next stage once the cabin is up)
//           EnterSlot/EnterDoor, ExitSlot/ExitDoor   slots scaled to the doors' authored travel
//     Ride (RideManager, SplineFollower)   the chair; child PlayerStopPos is the seat
//     RidePath (SplineComputer)    child 0 LandingPoint on the next stage; the cable
//     Slide (SlideManager)         child PlayerStopPos on the tower's deck; tower, chute
//     SlidePath (SplineComputer)   child 0 LandingPoint on the next stage
#include <string>

#include "platform/object.h"
#include "scenes/level_file.h"

namespace flurry {

class RideBuilder {
 public:
  /// Next-stage z (from its near edge) where the ride and the slide land their racer.
  static constexpr float kLandingZ = 3.6f;
  /// Chair speed in units per second.
  static constexpr float kChairSpeed = 3.0f;

  /// Builds the ride of `gate` on the stair `stair` in its lane's colour; returns the object
  /// carrying the manager, or null for RideKind::None.
  static GameObject* build(Transform* stair, const GateSetup& gate, Color laneColor);
};

}  // namespace flurry
