#include "race/ride_manager.h"

#include "audio/sound_manager.h"
#include "platform/log.h"
#include "race/ride_hand_back.h"

namespace flurry {

void RideManager::Start() {
  splineFollower = gameObject()->GetComponent<SplineFollower>();
  SplineFollower* f = splineFollower.get();
  if (!f) {
    Log::error("RideManager '" + gameObject()->name + "': no spline follower on the ride object; racers are handed back where they sit");
    return;
  }
  f->follow = false;
  Ref<RideManager> self = this;
  endListener_ = f->onEndReached.add([self](double p) { if (self) self->reachEnd(p); });
  splineComputer = f->spline;
  Transform* path = splineComputer ? splineComputer->transform() : nullptr;
  if (path && path->childCount() > 0) playerEndPos = path->child(0);
}

void RideManager::startActivity(Transform* racer) {
  if (!racer) return;
  if (SoundManager* s = SoundManager::instance.get())
    if (s->audioSource) s->audioSource->PlayOneShot(s->chairLift);
  if (playerStopPos) racer->SetParent(playerStopPos.get());
  target = racer;
  if (SplineFollower* f = splineFollower.get(); f && f->spline) {
    f->follow = true;
  } else {
    // Nothing to travel on: the chair is already at its end.
    reachEnd(1.0);
  }
}

void RideManager::reachEnd(double percent) {
  (void)percent;
  Transform* racer = target.get();
  // An arrival before anyone boarded keeps the ride waiting for its racer.
  if (!racer || thrown_) return;
  thrown_ = true;
  if (SplineFollower* f = splineFollower.get()) f->onEndReached.remove(endListener_);
  endListener_ = 0;
  releaseRacerBody(racer);
  const Vector3 landing = playerEndPos ? playerEndPos->position() : racer->position();
  startRoutine(throwFromTo(racer, racer->position(), landing, kThrowSeconds));
}

Routine RideManager::throwFromTo(Ref<Transform> racer, Vector3 start, Vector3 destination, float duration) {
  return throwRacer(std::move(racer), start, destination, duration, m_arcFactor, [this](Transform* t) { startMoving(t); });
}

Vector3 RideManager::computeArcVector(Vector3 start, Vector3 destination, float arcFactor) {
  return rideArcVector(start, destination, arcFactor);
}

void RideManager::startMoving(Transform* racer) { handBackRacer(racer, RideKind::Ride); }

}  // namespace flurry
