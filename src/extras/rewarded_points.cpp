/*
 * Runs an endless coroutine from Start that hides the listed objects, then shows a random one.
 */
#include "extras/rewarded_points.h"

#include "platform/random.h"

namespace flurry {

void RewardedPoints::Start() { startRoutine(rotate()); }

Routine RewardedPoints::rotate() {
  for (;;) {
    for (const Ref<GameObject>& p : RVPoints)
      if (p) p->SetActive(false);
    co_await seconds(kGapSeconds);
    if (!RVPoints.empty()) {
      // Draws are independent, so the same point can come up twice running.
      const Ref<GameObject>& pick = RVPoints[size_t(Random::range(0, int(RVPoints.size())))];
      if (pick) pick->SetActive(true);
    }
    co_await seconds(kTurnSeconds - kGapSeconds);
  }
}

}  // namespace flurry
