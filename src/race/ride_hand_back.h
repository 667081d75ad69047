#pragma once
// The end of every ramp ride: the racer is unparented and handed back by its tag. The ride and
// the slide also share the arc that throws their racer onto the landing point.
#include <functional>

#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

enum class RideKind { Lift, Ride, Slide };

/// Unparents `racer` and calls the player's or the bot's after-ride entry for `kind`; a racer
/// tagged neither is left where the ride put it.
void handBackRacer(Transform* racer, RideKind kind);

/// Peak offset of the landing arc from `start` to `destination` with height factor `arcFactor`:
/// at right angles to the throw line in its vertical plane, pointing up, |d| × 0.5 × arcFactor
/// long (zero for a zero-length or vertical throw).
Vector3 rideArcVector(Vector3 start, Vector3 destination, float arcFactor);

/// Throws `target` from `start` to `destination` over `duration` seconds of scaled time along
/// a sine-shaped arc lifted by rideArcVector, then calls `landed` with it. A target destroyed on
/// the way ends the throw without the call.
Routine throwRacer(Ref<Transform> target, Vector3 start, Vector3 destination, float duration, float arcFactor,
                   std::function<void(Transform*)> landed);

/// Makes the racer's rigid body (if it has one) non-kinematic before it is thrown.
void releaseRacerBody(Transform* racer);

}  // namespace flurry
