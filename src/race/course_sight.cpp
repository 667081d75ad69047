/*
 * Turns the level's tile groups, gates and finish into positions to steer by, pairing stage k with
 * the gate at its far end, so the gate still being climbed is k - 1.
 */
#include "race/course_sight.h"

#include "race/eliminater.h"
#include "state/color_placer.h"
#include "state/level_behaiour.h"

namespace flurry {

Transform* stageRoot(LevelBehaiour* level, int k) {
  if (!level || k < 0 || k >= int(level->tilesManager.size()) || !level->tilesManager[size_t(k)]) return nullptr;
  return level->tilesManager[size_t(k)]->transform()->parent();
}

float laneX(Eliminater* gate) {
  if (gate->Stairs_.size() > size_t(kPlayerLane) && gate->Stairs_[kPlayerLane])
    return gate->Stairs_[kPlayerLane]->transform()->position().x;
  return gate->transform()->position().x;
}

Eliminater* gateBeingClimbed(LevelBehaiour* level, int stage, Vector3 pos) {
  const int gates = int(level->eliminaters.size());
  if (stage < 1 || stage - 1 >= gates || !level->eliminaters[size_t(stage - 1)]) return nullptr;
  Transform* next = stage < gates ? stageRoot(level, stage) : level->transform()->Find("Finish");
  // With the next stage's root at z 20, the gate is returned until the racer reaches z 20.6; with
  // no root found, start equals pos.z, so the test below holds at every position.
  const float start = next ? next->position().z : pos.z;
  return pos.z < start + 0.6f ? level->eliminaters[size_t(stage - 1)].get() : nullptr;
}

Vector3 finishTarget(LevelBehaiour* level, Vector3 pos) {
  Transform* finish = level->transform()->Find("Finish");
  Transform* trig = finish ? finish->Find("FinishTrigger") : nullptr;
  if (trig) return trig->position();
  return finish ? finish->position() + Vector3{0, 0, 2} : pos + Vector3{0, 0, 2};
}

}  // namespace flurry
