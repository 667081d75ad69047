#pragma once
// What a player reads off the course on screen, shared by the players the game can stand in for
// (the autopilot, the novice): where a stage's snow lies, where its own lane is at a gate.
#include "platform/math.h"

namespace flurry {

class Eliminater;
class LevelBehaiour;
class Transform;

/// The player's lane at every gate (stair index 1).
inline constexpr int kPlayerLane = 1;

/// The root of stage k (the parent of its snow-tile group); null when the layout has no stage k.
Transform* stageRoot(LevelBehaiour* level, int k);
/// The world x of the player's lane at `gate`; the gate's own x when it has no such lane.
float laneX(Eliminater* gate);
/// The gate a racer on `stage` at `pos` is still on its way over (its ramp or staircase, or left
/// at its foot by a ride): the last gate passed, until the racer stands 0.6 into the next stage
/// (or the finish). Null otherwise.
Eliminater* gateBeingClimbed(LevelBehaiour* level, int stage, Vector3 pos);
/// Where a racer past the last gate heads: the finish trigger, else just past the finish (or
/// just ahead of `pos` when the layout has no finish).
Vector3 finishTarget(LevelBehaiour* level, Vector3 pos);
/// `v` with its height dropped.
inline Vector3 flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace flurry
