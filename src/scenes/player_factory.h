#pragma once
// The playable characters of the race scene's roster: each a complete player racer (body,
// snowball, trail, shield) in its own colours, built hidden under the roster's parent.
#include "platform/object.h"

namespace flurry {

class Joystick;

/// Builds roster character `index` (its look from the shipped character list) under `parent`,
/// steered by `joystick`. The object is hidden; the race manager shows the one on the track.
GameObject* buildPlayerCharacter(int index, Transform* parent, Joystick* joystick);

}  // namespace flurry
