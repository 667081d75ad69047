#pragma once
// One lane of a stage gate: its staircase look, its ramp look and the ramp's growing body.
#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "race/lift_manager.h"
#include "race/ride_manager.h"
#include "race/slide_manager.h"

namespace flurry {

class Stairs : public Component {
 public:
  /// Child 0 of the lane's child 0: the staircase look (shown at a gate of staircases).
  Ref<Transform> stairs;
  /// Child 1 of the lane's child 0: the ramp look (shown at a gate of ramps).
  Ref<Transform> fillers;
  /// Kept for the look of the lane's pipes; nothing reads it in a race.
  std::vector<Material> stairPipeMat;
  /// The ramp body: its local z scale is the fill, 1 or more meaning full.
  Ref<Transform> fillerScalerParent;
  /// The ramp's contact collider (tagged "SnowFiller"), a grandchild of fillerScalerParent.
  Ref<Collider> FillerCollider;
  /// A full ramp hands the racer to the lift (wins over ride and slide).
  bool isEndLift = false;
  /// The lift that ends this ramp.
  Ref<LiftManager> liftManager;
  /// A full ramp hands the racer to the ride (wins over slide).
  bool isEndRide = false;
  /// The ride that ends this ramp.
  Ref<RideManager> rideManager;
  /// A full ramp hands the racer to the slide.
  bool isEndSlide = false;
  /// The slide that ends this ramp.
  Ref<SlideManager> slideManager;
  /// Authored; nothing reads it in a race.
  bool isForPlayer = false;

  /// Takes `stairs` and `fillers` from the children (called by the gate).
  void setData();
};

}  // namespace flurry
