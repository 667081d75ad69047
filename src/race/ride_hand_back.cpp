/*
 * Ends a ride in separate steps: releaseRacerBody gives the body to physics, throwRacer moves the
 * racer frame by frame along the arc from rideArcVector, and its `landed` callback receives the
 * racer afterwards. handBackRacer picks the controller by tag and the entry by ride kind. Nothing
 * is kept here between calls; a throw under way lives in its own routine.
 */
#include "race/ride_hand_back.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/time.h"
#include "race/ai_controller.h"
#include "race/player_controller.h"

namespace flurry {

void handBackRacer(Transform* racer, RideKind kind) {
  if (!racer) return;
  racer->SetParent(nullptr);
  GameObject* g = racer->gameObject();
  if (g->CompareTag("Player")) {
    if (auto* p = g->GetComponent<PLayerController>()) {
      if (kind == RideKind::Lift) p->playerAfterLift();
      else if (kind == RideKind::Ride) p->playerAfterRide();
      else p->playerAfterSlide();
    }
  } else if (g->CompareTag("Bot")) {
    if (auto* b = g->GetComponent<AIcontroller>()) {
      if (kind == RideKind::Lift) b->startMovingAfterLift();
      else if (kind == RideKind::Ride) b->startMovingAfterRide();
      else b->startMovingAfterSlide();
    }
  }
}

Vector3 rideArcVector(Vector3 start, Vector3 destination, float arcFactor) {
  constexpr float kTiny = 0.00001f;
  const Vector3 d = destination - start;
  const float length = d.magnitude();
  const Vector3 n = length > kTiny ? d / length : Vector3{};
  // Up cross direction gives the sideways axis, and direction cross sideways gives the lift. From
  // (0,0,0) to (0,0,10) with factor 0.5, r is (1,0,0), a is (0,1,0) and the result is (0,2.5,0).
  Vector3 r = Vector3::Cross(Vector3::up(), n);
  r = r.magnitude() > kTiny ? r / r.magnitude() : Vector3{};
  Vector3 a = Vector3::Cross(n, r);
  a = a.magnitude() > kTiny ? a / a.magnitude() : Vector3{};
  return a * (length * 0.5f * arcFactor);
}

Routine throwRacer(Ref<Transform> target, Vector3 start, Vector3 destination, float duration, float arcFactor,
                   std::function<void(Transform*)> landed) {
  const Vector3 arc = rideArcVector(start, destination, arcFactor);
  // A body let go for the throw would gather speed from gravity under the arc and be dragged
  // off it between frames, then hit the landing at free-fall speed: the throw carries it.
  auto carry = [&target](Vector3 p) {
    target->setPosition(p);
    if (auto* rb = target->gameObject()->GetComponent<Rigidbody>()) rb->setVelocity({});
  };
  const Vector3 mid = (start + destination) * 0.5f;
  const double half = double(duration) * 0.5;
  const double tEnd = Time::time + double(duration), tHalf = Time::time + half;
  if (Time::time < tHalf) co_await nextFrame();
  while (Time::time < tHalf) {
    // The racer can be destroyed while the routine is suspended, so it is checked after each wait,
    // before carry uses it.
    if (!target) co_return;
    // With a duration of 2, half a second in gives u = 0.5: a quarter of the whole line, lifted by
    // about 0.71 of the arc.
    const float u = float(std::clamp(1.0 - (tHalf - Time::time) / half, 0.0, 1.0));
    carry(start + (mid - start) * u + arc * std::clamp(std::sin(u * kPi * 0.5f), 0.0f, 1.0f));
    co_await nextFrame();
  }
  // The cosine starts at 1, where the sine ended, so the halves join at the peak without a jump.
  while (Time::time < tEnd) {
    if (!target) co_return;
    const float u = float(std::clamp(1.0 - (tEnd - Time::time) / half, 0.0, 1.0));
    carry(mid + (destination - mid) * u + arc * std::clamp(std::cos(u * kPi * 0.5f), 0.0f, 1.0f));
    co_await nextFrame();
  }
  if (target && landed) landed(target.get());
}

void releaseRacerBody(Transform* racer) {
  if (!racer) return;
  if (auto* rb = racer->gameObject()->GetComponent<Rigidbody>()) rb->isKinematic = false;
}

}  // namespace flurry
