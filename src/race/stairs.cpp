/*
 * Answers which ride ends a lane and which lane a touched ramp collider belongs to. The kind flags
 * and the ride lookup both read rideKind at the moment of asking, so changing it on the lane
 * changes both.
 */
#include "race/stairs.h"

#include "platform/log.h"

namespace flurry {

RideKindFlag::RideKindFlag(Stairs* lane, RideKind kind) : lane_(lane), kind_(kind) {}

RideKindFlag::operator bool() const {
  const Stairs* lane = lane_.get();
  return lane && lane->rideKind == kind_;
}

RampRide* Stairs::ride() const {
  switch (rideKind) {
    case RideKind::Lift: return liftManager.get();
    case RideKind::Ride: return rideManager.get();
    case RideKind::Slide: return slideManager.get();
    case RideKind::None: break;
  }
  return nullptr;
}

void Stairs::setData() {
  if (stairs && fillers) return;
  Transform* looks = transform()->child(0);
  if (!looks || looks->childCount() < 2) {
    Log::error("stairs '" + gameObject()->name + "': expected a child holding the staircase and the ramp");
    return;
  }
  stairs = looks->child(0);
  fillers = looks->child(1);
}

// Any collider below a lane finds that lane through its parents, so the comparison is what rejects
// the others.
Stairs* Stairs::ofFiller(Collider* filler) {
  Stairs* lane = filler ? filler->gameObject()->GetComponentInParent<Stairs>() : nullptr;
  return lane && lane->FillerCollider.get() == filler ? lane : nullptr;
}

}  // namespace flurry
