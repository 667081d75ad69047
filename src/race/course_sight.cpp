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

}  // namespace flurry
