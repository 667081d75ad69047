#include "race/ramp_ride.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/time.h"
#include "race/ai_controller.h"
#include "race/player_controller.h"

namespace flurry {

void RampRide::startActivity(Transform* racer) {
  if (!racer) return;
  target = racer;
  carry(racer);
}

void RampRide::reachEnd(double percent) {
  (void)percent;
  Transform* racer = target.get();
  // An arrival before anyone boarded keeps the ride waiting for its racer.
  if (!racer || thrown_) return;
  thrown_ = true;
  letGo(racer);
  // The body is handed to physics for the throw; a bot takes it back once it has landed.
  if (auto* rb = racer->gameObject()->GetComponent<Rigidbody>()) rb->isKinematic = false;
  const Vector3 landing = playerEndPos ? playerEndPos->position() : racer->position();
  startRoutine(throwFromTo(racer, racer->position(), landing, kThrowSeconds));
}

Routine RampRide::throwFromTo(Ref<Transform> racer, Vector3 start, Vector3 destination, float duration) {
  const Vector3 arc = computeArcVector(start, destination, m_arcFactor);
  // A body let go for the throw would gather speed from gravity under the arc and be dragged
  // off it between frames, then hit the landing at free-fall speed: the throw carries it.
  auto carryTo = [&racer](Vector3 p) {
    racer->setPosition(p);
    if (auto* rb = racer->gameObject()->GetComponent<Rigidbody>()) rb->setVelocity({});
  };
  const Vector3 mid = (start + destination) * 0.5f;
  const double half = double(duration) * 0.5;
  const double tEnd = Time::time + double(duration), tHalf = Time::time + half;
  if (Time::time < tHalf) co_await nextFrame();
  while (Time::time < tHalf) {
    if (!racer) co_return;
    const float u = float(std::clamp(1.0 - (tHalf - Time::time) / half, 0.0, 1.0));
    carryTo(start + (mid - start) * u + arc * std::clamp(std::sin(u * kPi * 0.5f), 0.0f, 1.0f));
    co_await nextFrame();
  }
  while (Time::time < tEnd) {
    if (!racer) co_return;
    const float u = float(std::clamp(1.0 - (tEnd - Time::time) / half, 0.0, 1.0));
    carryTo(mid + (destination - mid) * u + arc * std::clamp(std::cos(u * kPi * 0.5f), 0.0f, 1.0f));
    co_await nextFrame();
  }
  if (racer) startMoving(racer.get());
}

Vector3 RampRide::computeArcVector(Vector3 start, Vector3 destination, float arcFactor) {
  constexpr float kTiny = 0.00001f;
  const Vector3 d = destination - start;
  const float length = d.magnitude();
  const Vector3 n = length > kTiny ? d / length : Vector3{};
  Vector3 r = Vector3::Cross(Vector3::up(), n);
  r = r.magnitude() > kTiny ? r / r.magnitude() : Vector3{};
  Vector3 a = Vector3::Cross(n, r);
  a = a.magnitude() > kTiny ? a / a.magnitude() : Vector3{};
  return a * (length * 0.5f * arcFactor);
}

void RampRide::startMoving(Transform* racer) {
  if (!racer) return;
  racer->SetParent(nullptr);
  GameObject* g = racer->gameObject();
  const RideKind k = kind();
  if (g->CompareTag("Player")) {
    if (auto* p = g->GetComponent<PLayerController>()) {
      if (k == RideKind::Lift) p->playerAfterLift();
      else if (k == RideKind::Ride) p->playerAfterRide();
      else p->playerAfterSlide();
    }
  } else if (g->CompareTag("Bot")) {
    if (auto* b = g->GetComponent<AIcontroller>()) {
      if (k == RideKind::Lift) b->startMovingAfterLift();
      else if (k == RideKind::Ride) b->startMovingAfterRide();
      else b->startMovingAfterSlide();
    }
  }
}

void RampRide::takeLandingPoint(Transform* path) {
  if (path && path->childCount() > 0) playerEndPos = path->child(0);
}

}  // namespace flurry
