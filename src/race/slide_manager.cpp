/*
 * Carries the racer down a spline by adding a follower to the racer itself, and removes that
 * follower on arrival so it cannot fight the throw for the racer's position.
 */
#include "race/slide_manager.h"

#include "platform/log.h"

namespace flurry {

void SlideManager::carry(Transform* racer) {
  takeLandingPoint(splineComputer ? splineComputer->transform() : nullptr);
  if (!splineComputer) {
    Log::error("SlideManager '" + gameObject()->name + "': no slide path; the racer is thrown from where it stands");
    // Works from inside carry because startActivity records the target first.
    reachEnd(1.0);
    return;
  }
  auto* f = racer->gameObject()->AddComponent<SplineFollower>();
  f->spline = splineComputer;
  f->followSpeed = kSlideSpeed;
  f->follow = true;
  Ref<SlideManager> self = this;
  f->onEndReached.add([self](double p) { if (self) self->reachEnd(p); });
  splineFollower = f;
}

void SlideManager::letGo(Transform* racer) {
  if (SplineFollower* f = splineFollower.get()) {
    // Stopped and silenced before Destroy, so it neither moves the racer nor reports again.
    f->follow = false;
    f->onEndReached.clear();
    Destroy(f);
  }
  splineFollower = nullptr;
}

}  // namespace flurry
