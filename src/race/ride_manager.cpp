/*
 * Moves a seated racer by switching on the chair's own spline follower, whose end event leads to
 * reachEnd and the shared throw. Start has to run before carry: it finds the follower, holds it
 * still and subscribes to its end.
 */
#include "race/ride_manager.h"

#include "audio/sound_manager.h"
#include "platform/log.h"

namespace flurry {

void RideManager::Start() {
  splineFollower = gameObject()->GetComponent<SplineFollower>();
  SplineFollower* f = splineFollower.get();
  if (!f) {
    Log::error("RideManager '" + gameObject()->name + "': no spline follower on the ride object; racers are handed back where they sit");
    return;
  }
  f->follow = false;
  // The listener holds a Ref and tests it, so an arrival after this component is gone does
  // nothing.
  Ref<RideManager> self = this;
  endListener_ = f->onEndReached.add([self](double p) { if (self) self->reachEnd(p); });
  splineComputer = f->spline;
  takeLandingPoint(splineComputer ? splineComputer->transform() : nullptr);
}

void RideManager::carry(Transform* racer) {
  if (SoundManager* s = SoundManager::instance.get())
    if (s->audioSource) s->audioSource->PlayOneShot(s->chairLift);
  if (playerStopPos) racer->SetParent(playerStopPos.get());
  if (SplineFollower* f = splineFollower.get(); f && f->spline) {
    f->follow = true;
  } else {
    // Nothing to travel on: the chair is already at its end.
    reachEnd(1.0);
  }
}

void RideManager::letGo(Transform* racer) {
  // One arrival is enough, so the subscription made in Start is dropped before the throw.
  if (SplineFollower* f = splineFollower.get()) f->onEndReached.remove(endListener_);
  endListener_ = 0;
}

}  // namespace flurry
