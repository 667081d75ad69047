/*
 * Shrinks the win ball at each marker of the Boss path, without confetti.
 */
#include "flow/level_complete_anim1.h"

#include "flow/level_complete_anim.h"

namespace flurry {

void LevelCompleteAnim1::Start() {
  LevelCompleteAnim::listenToMarkers(splinePath.get(), "LevelCompleteAnim1", [] { LevelCompleteAnim::shrinkPlayerBall(); });
}

}  // namespace flurry
