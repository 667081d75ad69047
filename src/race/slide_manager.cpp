#include "race/slide_manager.h"

#include "platform/log.h"
#include "race/ride_hand_back.h"

namespace flurry {

void SlideManager::startActivity(Transform* racer) {
  if (!racer) return;
  target = racer;
  Transform* path = splineComputer ? splineComputer->transform() : nullptr;
  if (path && path->childCount() > 0) playerEndPos = path->child(0);
  if (!splineComputer) {
    Log::error("SlideManager '" + gameObject()->name + "': no slide path; the racer is thrown from where it stands");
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

void SlideManager::reachEnd(double percent) {
  (void)percent;
  Transform* racer = target.get();
  if (!racer || thrown_) return;
  thrown_ = true;
  if (SplineFollower* f = splineFollower.get()) {
    f->follow = false;
    f->onEndReached.clear();
    Destroy(f);
  }
  splineFollower = nullptr;
  releaseRacerBody(racer);
  const Vector3 landing = playerEndPos ? playerEndPos->position() : racer->position();
  startRoutine(throwFromTo(racer, racer->position(), landing, kThrowSeconds));
}

Routine SlideManager::throwFromTo(Ref<Transform> racer, Vector3 start, Vector3 destination, float duration) {
  return throwRacer(std::move(racer), start, destination, duration, m_arcFactor, [this](Transform* t) { startMoving(t); });
}

Vector3 SlideManager::computeArcVector(Vector3 start, Vector3 destination, float arcFactor) {
  return rideArcVector(start, destination, arcFactor);
}

void SlideManager::startMoving(Transform* racer) { handBackRacer(racer, RideKind::Slide); }

}  // namespace flurry
