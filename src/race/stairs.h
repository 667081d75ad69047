#pragma once
// One lane of a stage gate: its staircase look with the markers a bot climbs by, its ramp look
// with the ramp's growing body and tip, the ride (if any) that ends the ramp, and its gate. The
// level builder sets every reference, so a racer reads the lane from here instead of walking
// the tree the builder made.
#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "race/lift_manager.h"
#include "race/ramp_ride.h"
#include "race/ride_manager.h"
#include "race/slide_manager.h"

namespace flurry {

class Eliminater;
class Stairs;

/// True while its lane's ride is of one kind: the design's isEndLift / isEndRide / isEndSlide,
/// read from the lane's rideKind so the kind is kept in one place.
class RideKindFlag {
 public:
  /// The flag of `lane` for `kind`.
  RideKindFlag(Stairs* lane, RideKind kind);
  /// Read-only: the kind is set on the lane.
  RideKindFlag& operator=(const RideKindFlag&) = delete;
  /// The lane's rideKind is this flag's kind.
  operator bool() const;

 private:
  Ref<Stairs> lane_;  // a copied lane (Instantiate) points this at the copy
  RideKind kind_;
};

class Stairs : public Component {
 public:
  /// The staircase look (shown at a gate of staircases): child 0 of the lane's child 0.
  Ref<Transform> stairs;
  /// The ramp look (shown at a gate of ramps): child 1 of the lane's child 0.
  Ref<Transform> fillers;
  /// The marker in front of the staircase's first step, where a bot starts its climb.
  Ref<GameObject> othstep;
  /// The marker on the staircase's top step ("nth"), where the climb ends.
  Ref<GameObject> nthstep;
  /// Kept for the look of the lane's pipes; nothing reads it in a race.
  std::vector<Material> stairPipeMat;
  /// The ramp body: its local z scale is the fill, 1 or more meaning full.
  Ref<Transform> fillerScalerParent;
  /// The ramp's contact collider (tagged "SnowFiller") at the body's tip.
  Ref<Collider> FillerCollider;
  /// The ride that takes a racer over at the top of the full ramp; None: the ramp is walked.
  RideKind rideKind = RideKind::None;
  /// A full ramp hands the racer to the lift.
  RideKindFlag isEndLift{this, RideKind::Lift};
  /// The lift that ends this ramp.
  Ref<LiftManager> liftManager;
  /// A full ramp hands the racer to the chair ride.
  RideKindFlag isEndRide{this, RideKind::Ride};
  /// The ride that ends this ramp.
  Ref<RideManager> rideManager;
  /// A full ramp hands the racer to the slide.
  RideKindFlag isEndSlide{this, RideKind::Slide};
  /// The slide that ends this ramp.
  Ref<SlideManager> slideManager;
  /// The gate this lane belongs to.
  Ref<Eliminater> gate;
  /// Authored; nothing reads it in a race.
  bool isForPlayer = false;

  /// The manager of rideKind; null for None or when it is missing.
  RampRide* ride() const;
  /// Takes `stairs` and `fillers` from the children when the builder left them unset (called by
  /// the gate).
  void setData();
  /// The lane whose FillerCollider is `filler`; null for any other collider.
  static Stairs* ofFiller(Collider* filler);
};

}  // namespace flurry
