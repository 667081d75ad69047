#include "platform/snow_trail.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/hasher.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace flurry {

namespace {
constexpr int kMaxCasts = 4;

// A ray never sees a trigger volume it starts inside, so a snow tile whose snow flag sits on its
// trigger box counts through the solid collider beside it on the same object.
bool isSnow(const Collider* c) {
  if (c->snow) return true;
  for (const Collider* other : c->gameObject()->GetComponents<Collider>())
    if (other->snow && other->enabled()) return true;
  return false;
}
}  // namespace

void SnowTrail::OnEnable() {
  // Whatever happened while it was off (a ride, a hidden racer) is not rolling.
  havePrevious_ = false;
  onSnow_ = false;
}

bool SnowTrail::snowBelow(Vector3 bottom, Vector3& ground) const {
  Transform* self = transform();
  Vector3 origin = bottom + Vector3::up() * rayStartHeight;
  float left = rayStartHeight + groundTolerance;
  // The ray may meet the racer's own collider or a non-snow trigger first; look past them.
  for (int i = 0; i < kMaxCasts && left > 0.0f; ++i) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vector3::down(), hit, left, "", true) || !hit.collider) return false;
    Transform* ht = hit.collider->transform();
    bool own = self->IsChildOf(ht) || ht->IsChildOf(self);
    if (!own && isSnow(hit.collider)) {
      ground = hit.point;
      return true;
    }
    if (!own && !hit.collider->isTrigger) return false;  // plain ground under the ball
    float step = hit.distance + 0.01f;
    origin = origin + Vector3::down() * step;
    left -= step;
  }
  return false;
}

void SnowTrail::lay(Vector3 ground) {
  if (!points_.empty() && Vector3::Distance(points_.back().position, ground) < minVertexDistance) return;
  float w = width * std::fabs(transform()->lossyScale().x);
  points_.push_back({ground, w, 0.0f});
  while (points_.size() > size_t(kMaxPoints)) points_.pop_front();
}

void SnowTrail::Update() {
  float dt = Time::deltaTime;
  for (auto& p : points_) p.age += dt;
  while (!points_.empty() && points_.front().age > lifetime) points_.pop_front();
  if (!std::isfinite(totalLengthDrawn)) totalLengthDrawn = 0.0f;

  Vector3 pos = transform()->position();
  Vector3 step = pos - previous_;
  step.y = 0.0f;
  float moved = havePrevious_ ? step.magnitude() : 0.0f;
  havePrevious_ = true;
  previous_ = pos;
  if (!emitting) {
    onSnow_ = false;
    return;
  }
  Vector3 ground;
  onSnow_ = snowBelow(pos - Vector3::up() * bottomOffset, ground);
  if (!onSnow_ || moved <= 0.0f || moved > maxStepDistance) return;
  totalLengthDrawn += moved * rate;
  lay(ground);
}

void SnowTrail::hashState(Hasher& h) const { h.add(totalLengthDrawn); }

}  // namespace flurry
