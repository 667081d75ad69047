// The character controller's move: a capsule that never turns, carried through the world by
// Bullet's convex casts against the solid colliders near its way, sliding along what it hits.
#include "platform/log.h"
#include "platform/physics_bullet_internal.h"
#include "platform/time.h"

namespace flurry {

using namespace bullet;

namespace {
using Proxy = PhysicsWorld::Impl::Proxy;

// Closest solid hit of a capsule sweep, ignoring the mover itself and surfaces it slides along
// or moves away from.
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  btVector3 dir;
  SweepFilter(const btVector3& a, const btVector3& b, const btCollisionObject* me)
      : ClosestConvexResultCallback(a, b), self(me), dir((b - a).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || !o->hasContactResponse() || o->getUserIndex() == self->getUserIndex()) return false;
    return o->getUserPointer() != nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > -1e-3f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

// The deepest overlap of the capsule with a solid collider, as the push that ends it.
struct PushOut : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  btVector3 push{0, 0, 0};
  float deepest = 0;
  explicit PushOut(const btCollisionObject* me) : self(me) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->hasContactResponse() && o->getUserIndex() != self->getUserIndex() &&
           o->getUserPointer() != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = float(cp.getDistance());
    if (d >= 0) return 0;
    // The normal points from B towards A; turn it to point away from the other shape.
    btVector3 n = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (-d > deepest) {
      deepest = -d;
      push = n * -d;
    }
    return 0;
  }
};

// One CharacterController::Move through the world: the capsule's shape and object, the move
// asked for, and the sweeps that carry it out. Poses are centres alone (the capsule stays
// upright).
class CapsuleMove {
 public:
  CapsuleMove(PhysicsWorld::Impl& m, Proxy& p, const CharacterController& cc, Vector3 displacement)
      : m_(m),
        shape_(static_cast<btConvexShape*>(p.shape.get())),
        self_(p.object.get()),
        skin_(std::max(cc.skinWidth, 1e-4f)),
        cosLimit_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad)),
        horizontal_{displacement.x, 0, displacement.z},
        vertical_(displacement.y) {}

  // Out of anything that moved into the capsule since the last move: a few pushes along the
  // deepest overlap, each a skin further than it.
  Vector3 pushOut(Vector3 c) {
    for (int k = 0; k < 3; ++k) {
      placeAt(c);
      PushOut po(self_);
      m_.world.contactTest(self_, po);
      if (po.deepest <= 1e-4f) break;
      c += fromBt(po.push) + fromBt(po.push).normalized() * skin_;
    }
    return c;
  }

  // The move from centre `from`, with a step up when walking. A step that lands higher up on
  // ground too steep to stand on is not taken: the move goes again without it.
  Vector3 travel(Vector3 from, float stepOffset, bool& grounded) {
    const bool walking = horizontal_.sqrMagnitude() > 1e-12f;
    bool steep = false;
    Vector3 end = attempt(from, walking ? std::max(stepOffset, 0.0f) : 0.0f, grounded, steep);
    if (steep) end = attempt(from, 0.0f, grounded, steep);
    return end;
  }

  // Puts the capsule's collision object at a centre.
  void placeAt(Vector3 at) { self_->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at))); }

 private:
  // One try of the move from `from` with a given step height: up, across, down.
  Vector3 attempt(Vector3 from, float stepUp, bool& ground, bool& steep) {
    Vector3 at = from;
    const float stepUsed = rise(at, stepUp);
    slide(at);
    settle(at, from, stepUsed, ground, steep);
    return at;
  }

  // Up: the climb the move asks for, plus the step height. Returns how much of the step height
  // there was room for.
  float rise(Vector3& at, float stepUp) {
    Vector3 n;
    const float upWanted = stepUp + std::max(vertical_, 0.0f);
    float upDone = 0.0f;
    if (upWanted > 0.0f) {
      upDone = sweep(at, {0, upWanted, 0}, n);
      at.y += upDone;
    }
    return std::min(upDone, stepUp);
  }

  // Across, sliding along walls (a few times round a corner).
  void slide(Vector3& at) {
    Vector3 rest = horizontal_;
    for (int k = 0; k < 4 && rest.sqrMagnitude() > 1e-12f; ++k) {
      float len = rest.magnitude();
      Vector3 n{};
      float go = sweep(at, rest, n);
      Vector3 dir = rest / len;
      at += dir * go;
      if (go >= len - 1e-6f) break;
      rest = dir * (len - go);
      Vector3 wall = n;
      if (wall.y < cosLimit_) {
        // Too steep to walk: slide along it without climbing it.
        wall.y = 0;
        wall = wall.normalized();
      }
      if (wall == Vector3{}) break;
      rest -= wall * Vector3::Dot(rest, wall);
    }
  }

  // Down: back off the step, the fall the move asks for, and a touch more to feel floor.
  // `ground` tells whether it stands on floor; `steep`, whether a step landed higher up on
  // ground too steep to stand on.
  void settle(Vector3& at, Vector3 from, float stepUsed, bool& ground, bool& steep) {
    ground = false;
    steep = false;
    const float downWanted = stepUsed + std::max(-vertical_, 0.0f);
    const float probe = downWanted + 2.0f * skin_;
    Vector3 n{};
    const float downDone = sweep(at, {0, -probe, 0}, n);
    if (downDone < probe - 1e-6f) {
      at.y -= std::min(downDone, downWanted);
      ground = n.y >= cosLimit_ - 1e-4f && n.y > 0.0f;
      steep = !ground && stepUsed > 0.0f && at.y > from.y + 1e-4f;
    } else {
      at.y -= downWanted;
    }
  }

  // Distance the capsule can travel from `from` along `delta` before touching, and the normal.
  float sweep(Vector3 from, Vector3 delta, Vector3& normal) {
    float len = delta.magnitude();
    if (len < 1e-6f) return len;
    btVector3 a = toBt(from), b = toBt(from + delta);
    SweepFilter cb(a, b, self_);
    const btTransform fa(btQuaternion::getIdentity(), a), fb(btQuaternion::getIdentity(), b);
    // Bullet's own cast, over the solid colliders whose bounds meet the capsule's on its way.
    btVector3 lo, hi, lo1, hi1;
    shape_->getAabb(fa, lo, hi);
    shape_->getAabb(fb, lo1, hi1);
    // Merged on x, y and z only: Bullet leaves the fourth lane of its bounds unset.
    m_.gather(Vector3::Min(fromBt(lo), fromBt(lo1)), Vector3::Max(fromBt(hi), fromBt(hi1)), [&](const Proxy& q, Vector3, Vector3) { return q.home == &m_.world; });
    for (const Proxy* q : m_.candidates) {
      btCollisionObject* o = q->object.get();
      if (!o || !o->getBroadphaseHandle() || !cb.needsCollision(o->getBroadphaseHandle())) continue;
      btCollisionWorld::objectQuerySingle(shape_, fa, fb, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0.0f);
      if (cb.m_closestHitFraction == 0.0f) break;
    }
    if (!cb.hasHit()) return len;
    normal = fromBt(cb.m_hitNormalWorld).normalized();
    return std::max(0.0f, float(cb.m_closestHitFraction) * len - skin_);
  }

  PhysicsWorld::Impl& m_;
  btConvexShape* shape_;
  btCollisionObject* self_;
  const float skin_;
  const float cosLimit_;
  const Vector3 horizontal_;
  const float vertical_;
};

}  // namespace

void PhysicsWorld::move(CharacterController* cc, Vector3 displacement) {
  Impl& m = *impl_;
  m.syncFresh();
  Proxy* p = m.at(cc->slot_.index);
  if (!p || p->collider != cc || !p->object) return;
  if (!finite(displacement)) {
    Log::error("CharacterController.Move on '" + cc->gameObject()->name + "': non-finite displacement ignored");
    return;
  }
  // The capsule as the controller's fields and transform stand now.
  m.refreshNow(*p);
  ShapeParams now = readParams(cc, p->type);
  if (!(now == p->params) || !(p->scale == p->shapeScale)) m.sync(*p, false);

  Transform* t = cc->transform();
  const Vector3 offset = p->rot * Vector3::Scale(p->scale, p->params.center);
  const Vector3 startCenter = t->position() + offset;
  CapsuleMove capsule(m, *p, *cc, displacement);
  bool grounded = false;
  const Vector3 c = capsule.travel(capsule.pushOut(startCenter), cc->stepOffset, grounded);

  t->setPosition(c - offset);
  p->pos = c - offset;
  capsule.placeAt(c);
  m.world.updateSingleAabb(p->object.get());  // rays and other controllers see it where it went
  cc->grounded_ = grounded;
  float dt = Time::deltaTime > 0 ? Time::deltaTime : Time::fixedDeltaTime;
  cc->velocity_ = (c - startCenter) / dt;
}

void CharacterController::Move(Vector3 displacement) {
  if (!isActiveAndEnabled()) return;
  Engine::current().system<PhysicsWorld>().move(this, displacement);
}

}  // namespace flurry
