#pragma once
// Racing without the race manager: a race context of the test's own, which the racers find as
// they would the race scene's.
#include "platform/object.h"
#include "race/race_context.h"

namespace flurry::test {

/// A fresh race context on an object of its own in the active scene; it is the current one.
inline RaceContext* makeRaceContext() { return GameObject::create("RaceContext")->AddComponent<RaceContext>(); }

}  // namespace flurry::test
