#pragma once
// The playable characters of the race scene's roster: each a complete player racer (body,
// snowball, trail, shield) in its own colours, built hidden under the roster's parent.
#include "platform/object.h"

namespace flurry {

class CharacterVisual;
class Joystick;

/// Builds roster character `index` (its look from the shipped character list) under `parent`,
/// steered by `joystick`. The object is hidden; the race manager shows the one on the track.
GameObject* buildPlayerCharacter(int index, Transform* parent, Joystick* joystick);

/// Gives a character body the colours and build of roster character `index` (the racer and the
/// shop's preview model look alike).
void dressCharacter(CharacterVisual* cv, int index);

}  // namespace flurry
