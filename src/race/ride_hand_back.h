#pragma once
// The end of every ramp ride: the racer is unparented and handed back by its tag.
#include "platform/object.h"

namespace flurry {

enum class RideKind { Lift, Ride, Slide };

/// Unparents `racer` and calls the player's or the bot's after-ride entry for `kind`; a racer
/// tagged neither is left where the ride put it.
void handBackRacer(Transform* racer, RideKind kind);

}  // namespace flurry
