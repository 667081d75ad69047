// Queries against the world: rays and sphere overlaps. They take their candidates from the
// world's grid of still scenery and its short list of everything else, and decide with the
// exact tests the contact notices use, so a query and a notice agree.
#include "platform/physics_bullet_internal.h"

namespace flurry {

using namespace bullet;

namespace {
using Proxy = PhysicsWorld::Impl::Proxy;

bool passes(const btCollisionObject* o, const std::string& tag, bool hitTriggers) {
  auto* p = static_cast<const Proxy*>(o->getUserPointer());
  if (!p) return false;
  if (p->params.trigger && !hitTriggers) return false;
  if (!tag.empty() && p->go->tag != tag) return false;
  return true;
}

}  // namespace

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           const std::string& tag, bool hitTriggers) {
  Impl& m = *impl_;
  m.syncFresh();
  Vector3 dir = direction.normalized();
  if (dir == Vector3{} || !(maxDistance > 0.0f) || !finite(origin)) return false;
  // Keep the ray no longer than the world is wide: a 1e9 ray would leave no precision for
  // the hit distance.
  // Bullet's bounds leave their unused fourth lane unset, and its setMin / setMax compare that
  // lane too: the bounds are merged on x, y and z only.
  btVector3 wmin, wmax;
  m.broadphase.getBroadphaseAabb(wmin, wmax);
  Vector3 lo = fromBt(wmin), hi = fromBt(wmax);
  if (m.triggerWorld.getNumCollisionObjects() > 0) {
    btVector3 tmin, tmax;
    m.triggerBroadphase.getBroadphaseAabb(tmin, tmax);
    lo = Vector3::Min(lo, fromBt(tmin));
    hi = Vector3::Max(hi, fromBt(tmax));
  }
  float reach = 0;
  for (int k = 0; k < 8; ++k) {
    Vector3 corner{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
    reach = std::max(reach, Vector3::Distance(origin, corner));
  }
  float len = std::min(maxDistance, reach + 1.0f);
  if (!std::isfinite(len) || len <= 0) return false;
  // The colliders whose bounds the ray crosses; exact shape tests pick the nearest.
  const Vector3 end = origin + dir * len;
  m.gather(Vector3::Min(origin, end), Vector3::Max(origin, end), [&](const Proxy& p, Vector3 blo, Vector3 bhi) {
    return (hitTriggers || p.home != &m.triggerWorld) && segmentCrossesBox(origin, dir, len, blo, bhi);
  });
  const Proxy* best = nullptr;
  float bestT = maxDistance;
  Vector3 bestN{};
  for (const Proxy* p : m.candidates) {
    if ((p->params.trigger && !hitTriggers) || (!tag.empty() && p->go->tag != tag)) continue;
    Vector3 n;
    float t = rayEnter(Impl::geomOf(*p), origin, dir, n);
    if (t < 0 || t > bestT || (best && t == bestT && p->serial > best->serial)) continue;
    best = p;
    bestT = t;
    bestN = n;
  }
  if (!best) return false;
  hit.collider = best->collider;
  hit.distance = bestT;
  hit.point = origin + dir * bestT;
  hit.normal = bestN;
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 center, float radius, const std::string& tag,
                                                   bool hitTriggers) {
  return overlapSpheres({center}, radius, tag, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSpheres(const std::vector<Vector3>& centers, float radius,
                                                    const std::string& tag, bool hitTriggers) {
  Impl& m = *impl_;
  m.syncFresh();
  std::vector<Collider*> out;
  if (centers.empty() || !(radius >= 0.0f)) return out;
  Vector3 lo = centers[0], hi = centers[0];
  for (Vector3 c : centers) {
    if (!finite(c)) return out;
    lo = Vector3::Min(lo, c);
    hi = Vector3::Max(hi, c);
  }
  // The world names the colliders near the spheres; the tag and trigger filters go first, as
  // they are cheaper than any shape test, and the exact test is the one the contact notices
  // use, so an overlap query and a touch notice agree.
  const float r = radius + kTouchDistance;
  m.gather(lo - Vector3{r, r, r}, hi + Vector3{r, r, r},
           [&](const Proxy& p, Vector3, Vector3) { return hitTriggers || p.home != &m.triggerWorld; });
  Geom probe;
  probe.k = Geom::K::Sphere;
  probe.rad = radius;
  for (const Proxy* p : m.candidates) {  // in slot order; sorted by creation below
    if (!p->object || !passes(p->object.get(), tag, hitTriggers)) continue;
    const Geom other = Impl::geomOf(*p);
    for (Vector3 c : centers) {
      probe.c = probe.a = probe.b = c;
      if (geomsTouch(probe, other, kTouchDistance)) {
        out.push_back(p->collider);
        break;
      }
    }
  }
  std::sort(out.begin(), out.end(), [&](const Collider* a, const Collider* b) {
    return a->slot_.serial < b->slot_.serial;
  });
  return out;
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace Physics {
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, const std::string& tag,
             bool hitTriggers) {
  auto* w = Engine::current().findSystem<PhysicsWorld>();
  return w && w->raycast(origin, direction, hit, maxDistance, tag, hitTriggers);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, const std::string& tag, bool hitTriggers) {
  auto* w = Engine::current().findSystem<PhysicsWorld>();
  return w ? w->overlapSphere(center, radius, tag, hitTriggers) : std::vector<Collider*>{};
}

std::vector<Collider*> OverlapSpheres(const std::vector<Vector3>& centers, float radius, const std::string& tag,
                                      bool hitTriggers) {
  auto* w = Engine::current().findSystem<PhysicsWorld>();
  return w ? w->overlapSpheres(centers, radius, tag, hitTriggers) : std::vector<Collider*>{};
}
}  // namespace Physics

}  // namespace flurry
