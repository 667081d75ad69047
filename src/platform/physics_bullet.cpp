// The physics backend: Bullet behind platform/physics.h and platform/physics_world.h.
//
// Every collider (character controllers too) is a proxy here: a Bullet shape and collision
// object kept in step with the component and its transform. Body-less colliders are static:
// solid ones sleep in the dynamics world (bricks rest on them, sweeps and rays hit them),
// triggers sit in a second world that is never stepped, and each step every body looks up the
// triggers it touches there. So the ~400 snow tiles of a level cost one cheap check each per
// step, and only where a racer is do they cost more. Contacts are read from Bullet's manifolds
// and the trigger look-ups after each step and diffed with the previous step's list.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics_world.h"
#include "platform/static_grid.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace flurry {

namespace {

// Broadphase groups: body-less colliders never pair with each other.
constexpr int kGroupStatic = 1;
constexpr int kGroupBody = 2;
// Shapes closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.005f;
// Seconds a body must stay below Bullet's sleeping speeds before it falls asleep. Bullet waits
// 2 s; the engine the game is modelled on lets a body rest after 0.4 s. Bricks that have landed
// (or been knocked aside by a racer) then stop costing solver work that much sooner.
constexpr float kSleepAfter = 0.4f;

enum class Kind { Static, Kinematic, Dynamic, Character };
enum class ShapeType { Box, Sphere, Capsule, Controller };

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
Vector3 absV(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// "Has anything been written here since the last look" is a question about bits: comparing
// them is a few vector instructions, where float compares are one per field (the step asks
// this of ~460 colliders). A value that is not a number then reads as unchanged instead of
// changed every step.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Quaternion) == 4 * sizeof(float), "no padding to compare");
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The local pose of one transform as last seen.
struct LocalPose {
  Vector3 p;
  Quaternion r;
  Vector3 s{1, 1, 1};
  bool same(const Transform* t) const {
    return sameBits(p, t->localPosition) && sameBits(r, t->localRotation) && sameBits(s, t->localScale);
  }
  void take(const Transform* t) {
    p = t->localPosition;
    r = t->localRotation;
    s = t->localScale;
  }
};

// An ancestor transform shared by the colliders below it (a stage holds 40 tiles): checked
// once per step however many colliders hang under it, with its world pose kept.
struct Node {
  const Transform* t = nullptr;
  Node* up = nullptr;  // the parent's node, null for a root
  LocalPose pose;
  Vector3 wpos{};
  Quaternion wrot{};
  Vector3 wscale{1, 1, 1};
  std::uint64_t pass = 0;
  bool changed = false;
  int refs = 0;
};

// Composes parent * local the way Transform does.
void composeInto(const LocalPose& l, Vector3& pos, Quaternion& rot, Vector3& scale) {
  pos = rot * Vector3::Scale(scale, l.p) + pos;
  rot = rot * l.r;
  scale = Vector3::Scale(scale, l.s);
}

// The parameters a shape is built from, in world units, plus what else decides its placement.
struct ShapeParams {
  Vector3 dims{};    // box: full size; sphere: radius in x; capsules: radius, height
  Vector3 center{};  // local
  bool trigger = false;
  bool operator==(const ShapeParams& o) const {
    return sameBits(dims, o.dims) && sameBits(center, o.center) && trigger == o.trigger;
  }
};

ShapeParams readParams(const Collider* c, ShapeType type) {
  ShapeParams p;
  p.center = c->center;
  p.trigger = c->isTrigger;
  switch (type) {
    case ShapeType::Box: p.dims = static_cast<const BoxCollider*>(c)->size; break;
    case ShapeType::Sphere: p.dims = {static_cast<const SphereCollider*>(c)->radius, 0, 0}; break;
    case ShapeType::Capsule: {
      auto* k = static_cast<const CapsuleCollider*>(c);
      p.dims = {k->radius, k->height, 0};
      break;
    }
    case ShapeType::Controller: {
      auto* k = static_cast<const CharacterController*>(c);
      p.dims = {k->radius, k->height, 0};
      p.trigger = false;  // a controller is always solid to others' sweeps; it still meets triggers
      break;
    }
  }
  return p;
}

ShapeType typeOf(const Collider* c) {
  if (dynamic_cast<const BoxCollider*>(c)) return ShapeType::Box;
  if (dynamic_cast<const SphereCollider*>(c)) return ShapeType::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(c)) return ShapeType::Capsule;
  if (dynamic_cast<const CharacterController*>(c)) return ShapeType::Controller;
  return ShapeType::Box;
}

// Radius and total height of a capsule after the world scale.
void scaledCapsule(Vector3 dims, Vector3 scale, float& radius, float& height) {
  Vector3 s = absV(scale);
  radius = std::fabs(dims.x) * std::max(s.x, s.z);
  height = std::max(std::fabs(dims.y) * s.y, 2.0f * radius);
}

// Sizes past this (or not numbers at all) would wreck Bullet's trees; they count as nothing.
constexpr float kLargestSize = 1e6f;

bool sane(float v) { return std::isfinite(v) && std::fabs(v) <= kLargestSize; }
bool sane(Vector3 v) { return sane(v.x) && sane(v.y) && sane(v.z); }

std::unique_ptr<btCollisionShape> makeShape(ShapeType type, const ShapeParams& given, Vector3 scale) {
  ShapeParams p = given;
  if (!sane(p.dims)) p.dims = {};
  if (!sane(scale)) scale = {};
  Vector3 s = absV(scale);
  switch (type) {
    case ShapeType::Box: {
      Vector3 h = Vector3::Scale(absV(p.dims), s) * 0.5f;
      return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    }
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(std::fabs(p.dims.x) * std::max({s.x, s.y, s.z}));
    case ShapeType::Capsule:
    case ShapeType::Controller: {
      float r, h;
      scaledCapsule(p.dims, scale, r, h);
      return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
    }
  }
  return std::make_unique<btSphereShape>(0.0f);
}


// --- Exact overlap of two shapes, for the trigger checks ------------------------------------
// Trigger notices need only "touching or not", so these are plain geometric tests in world
// space rather than a trip through Bullet's narrowphase for every tile under every racer.

struct Geom {
  enum class K { Box, Sphere, Capsule } k = K::Sphere;
  Vector3 c{};     // centre
  Quaternion r{};  // box rotation
  Vector3 e{};     // box half extents
  Vector3 a{}, b{};  // capsule segment (a == b == c for a sphere)
  float rad = 0;
};

Vector3 closestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float l2 = ab.sqrMagnitude();
  if (l2 < 1e-12f) return a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / l2, 0.0f, 1.0f);
  return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2.
float segmentSegmentSqr(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return r.sqrMagnitude();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vector3::Dot(d1, d2), den = a * e - b * b;
      s = den > 1e-12f ? std::clamp((b * f - c * e) / den, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

Vector3 clampToBox(const Geom& box, Vector3 worldPoint) {
  Vector3 q = box.r.inverse() * (worldPoint - box.c);
  q = {std::clamp(q.x, -box.e.x, box.e.x), std::clamp(q.y, -box.e.y, box.e.y), std::clamp(q.z, -box.e.z, box.e.z)};
  return box.r * q + box.c;
}

// Capsule (or sphere) against a box: alternate nearest points between the segment and the box,
// which closes in on the closest pair of two convex sets.
bool roundedSegmentTouchesBox(const Geom& cap, const Geom& box, float slack) {
  float reach = cap.rad + slack;
  Vector3 s = (cap.a + cap.b) * 0.5f;
  for (int k = 0; k < 8; ++k) {
    Vector3 q = clampToBox(box, s);
    Vector3 s2 = closestOnSegment(cap.a, cap.b, q);
    if ((s2 - q).sqrMagnitude() <= reach * reach) return true;
    if ((s2 - s).sqrMagnitude() < 1e-10f) return false;
    s = s2;
  }
  Vector3 q = clampToBox(box, s);
  return (s - q).sqrMagnitude() <= reach * reach;
}

// Separating-axis test of two oriented boxes.
bool boxesTouch(const Geom& A, const Geom& B, float slack) {
  Vector3 ax[3] = {A.r * Vector3{1, 0, 0}, A.r * Vector3{0, 1, 0}, A.r * Vector3{0, 0, 1}};
  Vector3 bx[3] = {B.r * Vector3{1, 0, 0}, B.r * Vector3{0, 1, 0}, B.r * Vector3{0, 0, 1}};
  float ea[3] = {A.e.x, A.e.y, A.e.z}, eb[3] = {B.e.x, B.e.y, B.e.z};
  Vector3 d = B.c - A.c;
  auto separated = [&](Vector3 axis) {
    float l2 = axis.sqrMagnitude();
    if (l2 < 1e-10f) return false;  // parallel edges: covered by the face axes
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += ea[i] * std::fabs(Vector3::Dot(ax[i], axis));
      rb += eb[i] * std::fabs(Vector3::Dot(bx[i], axis));
    }
    float dist = std::fabs(Vector3::Dot(d, axis));
    return dist > ra + rb + slack * std::sqrt(l2);
  };
  for (int i = 0; i < 3; ++i)
    if (separated(ax[i]) || separated(bx[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(Vector3::Cross(ax[i], bx[j]))) return false;
  return true;
}

// Where a ray (unit direction) enters the shape from outside: the distance, or -1 when it
// misses or starts inside (as the engine the game is modelled on reports it).
float rayEnter(const Geom& g, Vector3 o, Vector3 d, Vector3& normal) {
  using K = Geom::K;
  if (g.k == K::Box) {
    Quaternion inv = g.r.inverse();
    Vector3 lo = inv * (o - g.c), ld = inv * d;
    float o3[3] = {lo.x, lo.y, lo.z}, d3[3] = {ld.x, ld.y, ld.z}, e3[3] = {g.e.x, g.e.y, g.e.z};
    float tmin = -1e30f, tmax = 1e30f;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d3[i]) < 1e-12f) {
        if (o3[i] < -e3[i] || o3[i] > e3[i]) return -1;
        continue;
      }
      float t1 = (-e3[i] - o3[i]) / d3[i], t2 = (e3[i] - o3[i]) / d3[i];
      float s = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      if (t1 > tmin) {
        tmin = t1;
        axis = i;
        sign = s;
      }
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return -1;
    }
    if (axis < 0 || tmin < 0) return -1;
    Vector3 n{};
    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
    normal = g.r * n;
    return tmin;
  }
  // Sphere or capsule: the nearest of the side and the two end spheres.
  Vector3 ba = g.b - g.a, oa = o - g.a;
  float baba = ba.sqrMagnitude(), r2 = g.rad * g.rad;
  if (segmentSegmentSqr(o, o, g.a, g.b) < r2) return -1;  // starts inside
  float best = -1;
  if (baba > 1e-12f) {
    float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa), rdoa = Vector3::Dot(d, oa), oaoa = oa.sqrMagnitude();
    float a = baba - bard * bard, b = baba * rdoa - baoa * bard, c = baba * oaoa - baoa * baoa - r2 * baba;
    float h = b * b - a * c;
    if (a > 1e-12f && h >= 0) {
      float t = (-b - std::sqrt(h)) / a;
      float y = baoa + t * bard;
      if (t >= 0 && y > 0 && y < baba) best = t;
    }
  }
  for (Vector3 cap : {g.a, g.b}) {
    Vector3 oc = o - cap;
    float b = Vector3::Dot(d, oc), c = oc.sqrMagnitude() - r2, h = b * b - c;
    if (h < 0) continue;
    float t = -b - std::sqrt(h);
    if (t >= 0 && (best < 0 || t < best)) best = t;
  }
  if (best >= 0) {
    Vector3 p = o + d * best;
    normal = (p - closestOnSegment(g.a, g.b, p)).normalized();
  }
  return best;
}

bool geomsTouch(const Geom& x, const Geom& y, float slack) {
  using K = Geom::K;
  if (x.k == K::Box && y.k == K::Box) return boxesTouch(x, y, slack);
  if (x.k == K::Box) return roundedSegmentTouchesBox(y, x, slack);
  if (y.k == K::Box) return roundedSegmentTouchesBox(x, y, slack);
  float reach = x.rad + y.rad + slack;
  return segmentSegmentSqr(x.a, x.b, y.a, y.b) <= reach * reach;
}

// --- Capsule against box, for Bullet's narrowphase --------------------------------------------
// Agents are capsules walking on box platforms; Bullet's general convex test (GJK) takes several
// thousand instructions per pair per step for it. The closest points of the capsule's core
// segment and the box give the same contact directly. When the segment itself reaches into the
// box (a deep overlap) the general test takes the pair over, with a manifold of its own.

// The parameter t in [0, 1] of the point of segment a + t (b - a) nearest the box [-e, e], and
// the squared distance there. That distance is convex and piecewise quadratic in t, with pieces
// split where a coordinate crosses a face plane; each piece is minimised exactly.
float segmentBoxClosest(const btVector3& a, const btVector3& b, const btVector3& e, float& tOut) {
  const btVector3 d = b - a;
  float ts[8];
  int n = 0;
  ts[n++] = 0.0f;
  ts[n++] = 1.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-12f) continue;
    for (float face : {-e[k], e[k]}) {
      float t = (face - a[k]) / d[k];
      if (t > 0.0f && t < 1.0f) ts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight: insertion order
    for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
  auto distSq = [&](float t) {
    float acc = 0.0f;
    for (int k = 0; k < 3; ++k) {
      float x = a[k] + d[k] * t;
      float over = x > e[k] ? x - e[k] : x < -e[k] ? x + e[k] : 0.0f;
      acc += over * over;
    }
    return acc;
  };
  float bestT = 0.0f, best = distSq(0.0f);
  if (float v = distSq(1.0f); v < best) {
    best = v;
    bestT = 1.0f;
  }
  for (int i = 0; i + 1 < n; ++i) {
    const float lo = ts[i], hi = ts[i + 1];
    if (!(hi - lo > 1e-9f)) continue;
    const float mid = 0.5f * (lo + hi);
    float qa = 0.0f, qb = 0.0f;  // the piece is qa t^2 + 2 qb t + const
    for (int k = 0; k < 3; ++k) {
      float x = a[k] + d[k] * mid;
      if (x > e[k] || x < -e[k]) {
        float face = x > e[k] ? e[k] : -e[k];
        qa += d[k] * d[k];
        qb += d[k] * (a[k] - face);
      }
    }
    const float t = qa > 1e-12f ? std::clamp(-qb / qa, lo, hi) : lo;
    if (float v = distSq(t); v < best) {
      best = v;
      bestT = t;
    }
  }
  tOut = bestT;
  return best;
}

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  // Below this gap between the core segment and the box the general test decides.
  static constexpr float kCoreGap = 1e-4f;

  CapsuleBoxAlgorithm(btPersistentManifold* mf, const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, bool swapped,
                      btCollisionAlgorithmCreateFunc* general)
      : btActivatingCollisionAlgorithm(ci, w0, w1), manifold_(mf), swapped_(swapped) {
    const btCollisionObject* cap = (swapped ? w1 : w0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? w0 : w1)->getCollisionObject();
    if (!manifold_ && m_dispatcher->needsCollision(cap, box)) {
      manifold_ = m_dispatcher->getNewManifold(cap, box);
      own_ = true;
    }
    btCollisionAlgorithmConstructionInfo gci;
    gci.m_dispatcher1 = ci.m_dispatcher1;
    gci.m_manifold = nullptr;  // its own manifold, in the pair's order
    general_ = general->CreateCollisionAlgorithm(gci, w0, w1);
  }

  ~CapsuleBoxAlgorithm() override {
    if (general_) {
      general_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(general_);
    }
    if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capW = swapped_ ? w1 : w0;
    const btCollisionObjectWrapper* boxW = swapped_ ? w0 : w1;
    const auto* cap = static_cast<const btCapsuleShape*>(capW->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxW->getCollisionShape());
    const btTransform& bx = boxW->getWorldTransform();
    const btTransform& cx = capW->getWorldTransform();
    const btVector3 axis = cx.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
    const btVector3 a = bx.invXform(cx.getOrigin() - axis), b = bx.invXform(cx.getOrigin() + axis);
    const btVector3 e = box->getHalfExtentsWithMargin();
    float t = 0.0f;
    const float d2 = segmentBoxClosest(a, b, e, t);
    if (!(d2 >= kCoreGap * kCoreGap)) {
      if (manifold_->getNumContacts()) manifold_->clearManifold();
      general_->processCollision(w0, w1, info, out);
      return;
    }
    clearGeneral();
    out->setPersistentManifold(manifold_);
    const float dist = std::sqrt(d2);
    const btVector3 sLocal = a + (b - a) * t;
    btVector3 qLocal = sLocal;
    qLocal.setMax(-e);
    qLocal.setMin(e);
    const btVector3 n = bx.getBasis() * ((sLocal - qLocal) / dist);  // on the box, towards the capsule
    const btVector3 onBox = bx(qLocal);
    const float gap = dist - cap->getRadius();
    // Points are given on the manifold's second body, as Bullet's own pair tests do.
    if (manifold_->getBody1() == boxW->getCollisionObject()) {
      out->addContactPoint(n, onBox, gap);
    } else {
      out->addContactPoint(-n, onBox + n * gap, gap);
    }
    if (own_ && manifold_->getNumContacts()) out->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }

  void getAllContactManifolds(btManifoldArray& arr) override {
    if (manifold_ && own_) arr.push_back(manifold_);
    if (general_) general_->getAllContactManifolds(arr);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* general = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
      void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
      return new (mem) CapsuleBoxAlgorithm(ci.m_manifold, ci, w0, w1, m_swapped, general);
    }
  };

 private:
  void clearGeneral() {
    generalManifolds_.resize(0);
    general_->getAllContactManifolds(generalManifolds_);
    for (int i = 0; i < generalManifolds_.size(); ++i)
      if (generalManifolds_[i]->getNumContacts()) generalManifolds_[i]->clearManifold();
  }

  btPersistentManifold* manifold_ = nullptr;
  btCollisionAlgorithm* general_ = nullptr;
  btManifoldArray generalManifolds_;
  bool own_ = false;
  bool swapped_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  // Bullet skips pairs of two static/kinematic objects in its dispatcher; racers are kinematic
  // and must meet each other and every trigger, so only sleeping pairs are skipped here. The
  // broadphase groups already keep body-less colliders apart.
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* c, bool queriesOnly) : btCollisionDispatcher(c), queriesOnly_(queriesOnly) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      if (!queriesOnly_ && !a->isActive() && !b->isActive()) return false;
      // Colliders of one body (or one object) never meet each other.
      if (a->getUserIndex() >= 0 && a->getUserIndex() == b->getUserIndex()) return false;
      return a->checkCollideWith(b) && b->checkCollideWith(a);
    }

   private:
    bool queriesOnly_;
  };

  struct Proxy {
    Collider* collider = nullptr;
    GameObject* go = nullptr;
    ShapeType type = ShapeType::Box;
    std::uint64_t serial = 0;
    std::uint64_t incarnation = 0;
    Kind kind = Kind::Static;
    Ref<Rigidbody> body;
    GameObject* bodyObject = nullptr;  // set when the body sits on an ancestor
    bool rebuild = true;               // kind or body to be looked at again
    bool warnedPose = false;
    bool warnedShape = false;
    ShapeParams params;
    Vector3 shapeScale{};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* rigid = nullptr;
    btCollisionWorld* home = nullptr;  // the world the object is in, if any
    bool listedBody = false, listedMover = false, listedDynamic = false;
    std::uint64_t movedPass = 0;  // last step a static piece was moved by code
    Transform* self = nullptr;
    Vector3 pos{};
    Quaternion rot{};
    Vector3 scale{1, 1, 1};
    // Body settings the Bullet object was built with.
    bool bodyKinematic = false, bodyGravity = true, bodyFreeze = false;
    float bodyMass = 1.0f, bodyDrag = 0.0f;
    int bodyConstraints = 0;
  };

  // One overlapping pair of a step, lower serial first.
  struct Pair {
    std::uint64_t serial[2];
    std::uint64_t incarnation[2];
    int slot[2];
    bool trigger;
    Vector3 point;
    Vector3 normal;  // from side 1 towards side 0
    bool operator<(const Pair& o) const {
      if (serial[0] != o.serial[0]) return serial[0] < o.serial[0];
      if (serial[1] != o.serial[1]) return serial[1] < o.serial[1];
      return trigger && !o.trigger;  // a trigger contact ends before a solid one begins
    }
    bool sameKey(const Pair& o) const {
      return serial[0] == o.serial[0] && serial[1] == o.serial[1] && trigger == o.trigger;
    }
  };

  btDefaultCollisionConfiguration config;
  // Bullet sends a sphere against a box through its general convex test (GJK), a few thousand
  // instructions for every racer on every platform piece each step; its sphere-box test gives
  // the same contact in a fraction of that. Registered for both orders of the pair.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  CapsuleBoxAlgorithm::CreateFunc capsuleBox, boxCapsule;
  Dispatcher dispatcher{&config, false};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Body-less triggers (the snow tiles) live apart in a world that is never stepped: Bullet's
  // step walks every object it holds several times, and these only matter where a body is.
  // Each step every body asks this world what it touches.
  Dispatcher triggerDispatcher{&config, true};
  btDbvtBroadphase triggerBroadphase;
  btCollisionWorld triggerWorld{&triggerDispatcher, &triggerBroadphase, &config};

  std::vector<std::unique_ptr<Proxy>> proxies;  // by slot
  std::vector<int> freeSlots;
  std::vector<int> fresh;  // slots added since the last sync
  std::vector<int> dynamicSlots;
  std::vector<int> bodySlots;   // proxies with a rigid body, in slot order
  std::vector<int> moverSlots;  // proxies that are not static, in slot order
  std::unordered_map<const Transform*, std::unique_ptr<Node>> nodes;
  // What the per-step check reads, one compact record per slot: the ~400 still tiles are
  // walked every step, so this is kept small and in slot order.
  struct Hot {
    const Transform* t = nullptr;  // null for a free slot
    const Collider* c = nullptr;
    Node* parent = nullptr;
    LocalPose own;
    ShapeParams params;
    ShapeType type = ShapeType::Box;
    bool body = false;   // has a rigid body (its settings are checked too)
    bool dirty = false;  // the proxy wants a full look (a body came or went)
    bool fixed = false;  // static scenery in the world: no more looks
  };
  std::vector<Hot> hot;
  // The still scenery in a world, filed by ground cell for the queries; every other proxy in a
  // world is on `loose`, which queries read whole (a race has a dozen or so).
  StaticGrid fixedGrid;
  std::vector<int> loose;
  bool looseStale = true;
  // The slots the per-step check still looks at (all but the fixed ones), in slot order.
  std::vector<int> watched;
  bool watchedStale = true;
  bool relinked = false;  // an ancestor changed parent this step
  std::uint64_t pass = 0;
  std::uint64_t nextSerial = 0;
  std::uint64_t nextIncarnation = 0;
  std::vector<Pair> previous, current;
  std::size_t count = 0;

  Impl() {
    boxSphere.m_swapped = true;
    boxCapsule.m_swapped = true;
    capsuleBox.general = boxCapsule.general =
        config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    for (btCollisionDispatcher* d : {static_cast<btCollisionDispatcher*>(&dispatcher), static_cast<btCollisionDispatcher*>(&triggerDispatcher)}) {
      d->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
      d->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
      d->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
      d->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    }
    world.setForceUpdateAllAabbs(false);
    gDeactivationTime = kSleepAfter;
  }
  ~Impl() {
    for (auto& p : proxies)
      if (p && p->object && p->home) p->home->removeCollisionObject(p->object.get());
  }

  Proxy* at(int slot) const {
    return slot >= 0 && slot < int(proxies.size()) ? proxies[size_t(slot)].get() : nullptr;
  }
  Proxy* live(int slot, std::uint64_t incarnation) const {
    Proxy* p = at(slot);
    return p && p->incarnation == incarnation ? p : nullptr;
  }

  void release(Node* n) {
    while (n && --n->refs == 0) {
      Node* up = n->up;
      nodes.erase(n->t);
      n = up;
    }
  }

  static void composeWorld(Node& n) {
    n.wpos = {};
    n.wrot = {};
    n.wscale = {1, 1, 1};
    if (n.up) {
      n.wpos = n.up->wpos;
      n.wrot = n.up->wrot;
      n.wscale = n.up->wscale;
    }
    composeInto(n.pose, n.wpos, n.wrot, n.wscale);
  }

  // The shared node of a transform (with its ancestors), one more reference taken.
  Node* acquire(const Transform* t) {
    if (!t) return nullptr;
    auto& slot = nodes[t];
    if (!slot) {
      Node* up = acquire(t->parent());
      slot = std::make_unique<Node>();
      slot->t = t;
      slot->up = up;
      slot->pose.take(t);
      composeWorld(*slot);
    }
    ++slot->refs;
    return slot.get();
  }

  // Once per step per node: did it or anything above it move?
  bool checkNode(Node& n) {
    if (n.pass == pass) return n.changed;
    n.pass = pass;
    bool ch = !n.pose.same(n.t);
    if (ch) n.pose.take(n.t);
    const Transform* par = n.t->parent();
    if (par != (n.up ? n.up->t : nullptr)) {
      Node* old = n.up;
      n.up = acquire(par);
      release(old);
      relinked = true;
      ch = true;
    }
    if (n.up && checkNode(*n.up)) ch = true;
    if (ch) composeWorld(n);
    n.changed = ch;
    return ch;
  }

  void composePose(Proxy& p, const Hot& h) {
    Vector3 pos{};
    Quaternion rot{};
    Vector3 scale{1, 1, 1};
    if (h.parent) {
      pos = h.parent->wpos;
      rot = h.parent->wrot;
      scale = h.parent->wscale;
    }
    composeInto(h.own, pos, rot, scale);
    p.pos = pos;
    p.rot = rot;
    p.scale = scale;
  }

  // The step's look at one slot's transform; true when its world pose may have changed.
  bool poseChangedInPass(Proxy& p, Hot& h) {
    bool changed = false;
    if (!h.own.same(h.t)) {
      h.own.take(h.t);
      changed = true;
    }
    const Transform* par = h.t->parent();
    if (par != (h.parent ? h.parent->t : nullptr)) {
      // Reparented: new ancestors, and perhaps a different body above.
      Node* old = h.parent;
      h.parent = acquire(par);
      release(old);
      p.rebuild = true;
      changed = true;
    } else if (h.parent && (h.parent->pass == pass ? h.parent->changed : checkNode(*h.parent))) {
      changed = true;
    }
    return changed;
  }

  // The pose straight from the transforms, between steps (node caches are left to the step).
  bool refreshNow(Proxy& p) {
    Hot& h = hot[size_t(slotOf(p))];
    h.own.take(h.t);
    Vector3 pos = p.self->position();
    Quaternion rot = p.self->rotation();
    Vector3 scale = p.self->lossyScale();
    bool changed = !(pos == p.pos) || !(rot == p.rot) || !(scale == p.scale);
    p.pos = pos;
    p.rot = rot;
    p.scale = scale;
    if (p.self->parent() != (h.parent ? h.parent->t : nullptr)) {
      Node* old = h.parent;
      h.parent = acquire(p.self->parent());
      release(old);
      p.rebuild = true;
    }
    return changed;
  }

  btTransform shapeTransform(const Proxy& p) const {
    Quaternion r = p.type == ShapeType::Controller ? Quaternion{} : p.rot.normalized();
    // An unusable pose parks the shape far below everything instead of poisoning the tree.
    if (!sane(p.pos) || !finite(p.rot) || !sane(p.scale)) return btTransform(btQuaternion::getIdentity(), btVector3(0, -kLargestSize, 0));
    Vector3 center = sane(p.params.center) ? p.params.center : Vector3{};
    Vector3 c = p.pos + p.rot * Vector3::Scale(p.scale, center);
    return btTransform(toBt(r), toBt(c));
  }

  Rigidbody* findBody(const Proxy& p, GameObject*& owner) const {
    owner = nullptr;
    for (Transform* t = p.collider->transform(); t; t = t->parent()) {
      if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) {
        owner = t->gameObject();
        return rb;
      }
    }
    return nullptr;
  }

  static void unlist(std::vector<int>& v, bool& listed, int slot) {
    if (listed) v.erase(std::remove(v.begin(), v.end(), slot), v.end());
    listed = false;
  }
  static void enlist(std::vector<int>& v, bool& listed, int slot) {
    if (!listed) v.insert(std::lower_bound(v.begin(), v.end(), slot), slot);
    listed = true;
  }

  void takeOut(Proxy& p) {
    if (p.home && p.object) p.home->removeCollisionObject(p.object.get());
    p.home = nullptr;
    unfile(slotOf(p));
    looseStale = true;
  }

  // Still scenery joins the grid with the bounds Bullet holds for it.
  void file(Proxy& p) {
    const btBroadphaseProxy* bp = p.home && p.object ? p.object->getBroadphaseHandle() : nullptr;
    if (!bp) return;
    fixedGrid.insert(slotOf(p), fromBt(bp->m_aabbMin), fromBt(bp->m_aabbMax));
    looseStale = true;
  }
  void unfile(int slot) {
    if (!fixedGrid.contains(slot)) return;
    fixedGrid.erase(slot);
    looseStale = true;
  }

  const std::vector<int>& looseSlots() {
    if (looseStale) {
      looseStale = false;
      loose.clear();
      for (size_t i = 0; i < proxies.size(); ++i) {
        const Proxy* p = proxies[i].get();
        if (p && p->home && p->object && p->object->getBroadphaseHandle() && !fixedGrid.contains(int(i)))
          loose.push_back(int(i));
      }
    }
    return loose;
  }

  // Every proxy in a world whose Bullet bounds overlap [lo, hi] and that `wants(proxy, its
  // bounds' low and high corners)` keeps, in slot order, into `candidates`.
  template <class Wants>
  void gather(Vector3 lo, Vector3 hi, Wants&& wants) {
    candidates.clear();
    auto take = [&](int slot, Vector3 blo, Vector3 bhi) {
      Proxy* p = proxies[size_t(slot)].get();
      if (p && p->home && wants(*p, blo, bhi)) candidates.push_back(p);
    };
    fixedGrid.query(lo, hi, take);
    for (int slot : looseSlots()) {
      const btBroadphaseProxy* bp = proxies[size_t(slot)]->object->getBroadphaseHandle();
      const Vector3 blo = fromBt(bp->m_aabbMin), bhi = fromBt(bp->m_aabbMax);
      if (StaticGrid::overlaps(blo, bhi, lo, hi)) take(slot, blo, bhi);
    }
    std::sort(candidates.begin(), candidates.end(), [](const Proxy* a, const Proxy* b) { return a->serial < b->serial; });
  }

  void putIn(Proxy& p) {
    looseStale = true;
    btCollisionObject* o = p.object.get();
    if (p.rigid) {
      world.addRigidBody(p.rigid, kGroupBody, kGroupStatic | kGroupBody);
      if (p.kind == Kind::Dynamic) {
        if (!p.bodyGravity) p.rigid->setGravity(btVector3(0, 0, 0));
        p.rigid->activate(true);
      } else {
        p.rigid->forceActivationState(DISABLE_DEACTIVATION);
      }
      p.home = &world;
    } else if (p.kind == Kind::Static) {
      p.home = p.params.trigger ? &triggerWorld : &world;
      p.home->addCollisionObject(o, kGroupStatic, kGroupBody);
      // Static colliders sleep: their bounds are refreshed by hand when code moves them.
      o->forceActivationState(ISLAND_SLEEPING);
    } else {
      world.addCollisionObject(o, kGroupBody, kGroupStatic | kGroupBody);
      o->forceActivationState(DISABLE_DEACTIVATION);
      p.home = &world;
    }
  }

  // Colliders sharing a body, or an object, share an id; Bullet keeps it in the object.
  std::unordered_map<const void*, int> owners;
  int ownerId(const Proxy& p) {
    const void* key = p.body ? static_cast<const void*>(p.body.get()) : static_cast<const void*>(p.go);
    auto [it, added] = owners.try_emplace(key, int(owners.size()));
    return it->second;
  }

  void removeObject(Proxy& p) {
    takeOut(p);
    int slot = slotOf(p);
    unlist(dynamicSlots, p.listedDynamic, slot);
    unlist(bodySlots, p.listedBody, slot);
    unlist(moverSlots, p.listedMover, slot);
    p.object.reset();
    p.rigid = nullptr;
  }

  int slotOf(const Proxy& p) const { return p.collider->slot_.index; }

  // (Re)creates the Bullet object for the proxy's kind, shape and pose.
  void buildObject(Proxy& p) {
    Vector3 keepVelocity{};
    bool hadRigid = p.rigid != nullptr;
    if (hadRigid) keepVelocity = fromBt(p.rigid->getLinearVelocity());
    removeObject(p);
    p.rebuild = false;

    GameObject* owner = nullptr;
    Rigidbody* rb = p.type == ShapeType::Controller ? nullptr : findBody(p, owner);
    p.body = rb;
    p.bodyObject = owner && owner != p.go ? owner : nullptr;
    if (rb) enlist(bodySlots, p.listedBody, slotOf(p));
    hot[size_t(slotOf(p))].body = rb != nullptr;
    if (p.type == ShapeType::Controller) {
      p.kind = Kind::Character;
    } else if (!rb) {
      p.kind = Kind::Static;
    } else {
      p.kind = Kind::Kinematic;
      if (owner == p.go && !rb->isKinematic) {
        // One dynamic body per object: the first collider drives it, later ones follow it.
        Proxy* driver = at(rb->slot_.index);
        if (!driver || driver == &p || driver->body.get() != rb || driver->kind != Kind::Dynamic) p.kind = Kind::Dynamic;
      }
      p.bodyKinematic = rb->isKinematic;
      p.bodyGravity = rb->useGravity;
      p.bodyFreeze = rb->freezeRotation;
      p.bodyMass = rb->mass;
      p.bodyDrag = rb->drag;
      p.bodyConstraints = rb->constraints;
      Proxy* driver = at(rb->slot_.index);
      if (owner == p.go && (p.kind == Kind::Dynamic || !driver || driver->body.get() != rb)) rb->slot_.index = slotOf(p);
    }

    warnOddShape(p);
    p.shape = makeShape(p.type, p.params, p.scale);
    p.shapeScale = p.scale;
    btTransform xf = shapeTransform(p);
    int flags = p.params.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (p.kind == Kind::Static || p.kind == Kind::Character) {
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(p.shape.get());
      obj->setWorldTransform(xf);
      obj->setCollisionFlags(flags | (p.kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                             : btCollisionObject::CF_KINEMATIC_OBJECT));
      obj->setUserPointer(&p);
      obj->setUserIndex(ownerId(p));
      p.object = std::move(obj);
      if (p.kind == Kind::Character) enlist(moverSlots, p.listedMover, slotOf(p));
      putIn(p);
      return;
    }
    const bool dynamic = p.kind == Kind::Dynamic;
    float mass = dynamic ? std::max(rb->mass, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) p.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.shape.get(), inertia);
    info.m_startWorldTransform = xf;
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    p.rigid = body.get();
    body->setUserPointer(&p);
    body->setUserIndex(ownerId(p));
    if (dynamic) {
      body->setCollisionFlags(flags);
      if (!rb->useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setDamping(std::max(rb->drag, 0.0f), 0.05f);
      if (rb->freezeRotation) body->setAngularFactor(0.0f);
      int c = rb->constraints;
      body->setLinearFactor(btVector3(c & kFreezePositionX ? 0.0f : 1.0f, c & kFreezePositionY ? 0.0f : 1.0f,
                                      c & kFreezePositionZ ? 0.0f : 1.0f));
      body->setLinearVelocity(toBt(hadRigid && !rb->velocitySet_ ? keepVelocity : rb->velocity_));
      enlist(dynamicSlots, p.listedDynamic, slotOf(p));
    } else {
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    p.object = std::move(body);
    enlist(moverSlots, p.listedMover, slotOf(p));
    putIn(p);
  }

  void warnOddShape(Proxy& p) {
    if (p.warnedShape || (sane(p.params.dims) && sane(p.params.center) && sane(p.scale))) return;
    p.warnedShape = true;
    Log::error("physics: collider on '" + p.go->name + "' has a size, centre or scale that is not a usable number; it counts as a point");
  }

  // Moves the Bullet object to where the transform says.
  void place(Proxy& p) {
    if (!sane(p.pos) || !finite(p.rot) || !sane(p.scale)) {
      if (!p.warnedPose) {
        p.warnedPose = true;
        Log::error("physics: collider on '" + p.go->name + "' has a position, rotation or scale that is not a usable number; left where it was");
      }
      return;
    }
    btTransform xf = shapeTransform(p);
    btCollisionObject* o = p.object.get();
    o->setWorldTransform(xf);
    // A kinematic body keeps its last pose as the interpolation pose: Bullet takes the
    // body's velocity from the difference.
    if (p.kind != Kind::Kinematic) o->setInterpolationWorldTransform(xf);
    if (p.kind == Kind::Static) {
      if (p.home) p.home->updateSingleAabb(o);
      if (fixedGrid.contains(slotOf(p))) file(p);  // scenery moved after all: filed anew
      p.movedPass = pass;
      wakeDynamicsNear(*o);
    } else if (p.kind == Kind::Dynamic) {
      p.rigid->activate(true);
    }
  }

  // A static piece moved by code (a gate, a growing ramp) wakes the bricks resting against it.
  void wakeDynamicsNear(const btCollisionObject& o) {
    if (dynamicSlots.empty()) return;
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    for (int s : dynamicSlots) {
      Proxy* d = at(s);
      if (!d || !d->rigid || d->rigid->isActive()) continue;
      btVector3 a, b;
      d->rigid->getAabb(a, b);
      if (TestAabbAgainstAabb2(mn - btVector3(0.05f, 0.05f, 0.05f), mx + btVector3(0.05f, 0.05f, 0.05f), a, b))
        d->rigid->activate(true);
    }
  }

  // Brings one proxy up to its component and transform.
  void sync(Proxy& p, bool inPass) {
    Hot& h = hot[size_t(slotOf(p))];
    bool moved = inPass ? poseChangedInPass(p, h) : refreshNow(p);
    if (moved && inPass) composePose(p, h);
    ShapeParams now = readParams(p.collider, p.type);
    syncRest(p, h, moved, now);
  }

  // The rest of a sync once the pose is known: fields, body settings, Bullet object.
  void syncRest(Proxy& p, Hot& h, bool moved, const ShapeParams& now) {
    h.params = now;
    h.dirty = false;
    bool reshape = !(now == p.params) || !(p.scale == p.shapeScale);
    bool triggerFlip = now.trigger != p.params.trigger;
    p.params = now;
    if (!p.rebuild && p.body) {
      Rigidbody* rb = p.body.get();
      if (!rb || rb->isKinematic != p.bodyKinematic || rb->useGravity != p.bodyGravity ||
          rb->freezeRotation != p.bodyFreeze || rb->mass != p.bodyMass || rb->drag != p.bodyDrag ||
          rb->constraints != p.bodyConstraints)
        p.rebuild = true;
    }
    if (p.rebuild || triggerFlip || !p.object) {
      buildObject(p);
      return;
    }
    if (reshape) {
      // A new shape of the same kind: swap it in place (a growing ramp does this every step).
      takeOut(p);
      warnOddShape(p);
      p.shape = makeShape(p.type, p.params, p.scale);
      p.shapeScale = p.scale;
      p.object->setCollisionShape(p.shape.get());
      if (p.kind == Kind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        p.shape->calculateLocalInertia(p.rigid->getMass(), inertia);
        p.rigid->setMassProps(p.rigid->getMass(), inertia);
        p.rigid->updateInertiaTensor();
      }
      putIn(p);
      place(p);
      return;
    }
    if (moved) place(p);
  }

  void syncFresh() {
    if (fresh.empty()) return;
    std::vector<int> f;
    f.swap(fresh);
    for (int s : f)
      if (Proxy* p = at(s)) sync(*p, false);
  }

  void syncAll() {
    fresh.clear();
    // Bodies first: queued moves, impulses and velocities set by code.
    for (int s : bodySlots) {
      Proxy* up = at(s);
      Rigidbody* rb = up ? up->body.get() : nullptr;
      if (!rb || rb->slot_.index != s) continue;
      if (rb->hasMoveTarget_) {
        rb->hasMoveTarget_ = false;
        rb->transform()->setPosition(rb->moveTarget_);
      }
    }
    ++pass;
    relinked = false;
    if (watchedStale) {
      watchedStale = false;
      watched.clear();
      for (size_t i = 0; i < hot.size(); ++i)
        if (hot[i].t && !hot[i].fixed) watched.push_back(int(i));
    }
    // Each slot costs two memory reads (transform, collider); fetching a few slots ahead lets
    // those reads overlap. Most slots end at the first test.
    const size_t n = watched.size();
    constexpr size_t kAhead = 12;
    for (size_t k = 0; k < n; ++k) {
      if (k + kAhead < n) {
        const Hot& ahead = hot[size_t(watched[k + kAhead])];
        if (ahead.t && !ahead.fixed) {
          // The fields read below, not the object heads.
          __builtin_prefetch(&ahead.t->localPosition);
          __builtin_prefetch(reinterpret_cast<const char*>(&ahead.t->localPosition) + 48);
          __builtin_prefetch(&ahead.c->center);
          __builtin_prefetch(reinterpret_cast<const char*>(&ahead.c->center) + 40);
        }
      }
      const size_t i = size_t(watched[k]);
      Hot& h = hot[i];
      if (!h.t || h.fixed) continue;
      Proxy& p = *proxies[i];
      bool moved = poseChangedInPass(p, h);
      ShapeParams now = readParams(h.c, h.type);
      if (moved || h.body || h.dirty || !(now == h.params)) {
        if (moved) composePose(p, h);
        syncRest(p, h, moved, now);
      }
      if (h.c->isStatic && !h.body && !h.dirty && p.object && !p.rebuild) {
        h.fixed = true;
        watchedStale = true;
        file(p);
      }
    }
    if (relinked) {
      // An ancestor changed parent: a body above some colliders may have come or gone.
      for (auto& up : proxies) {
        if (!up || up->type == ShapeType::Controller) continue;
        GameObject* owner = nullptr;
        if (findBody(*up, owner) != up->body.get()) {
          up->rebuild = true;
          sync(*up, false);
        }
      }
    }
    for (int s : dynamicSlots) {
      Proxy* p = at(s);
      if (!p || !p->rigid || !p->body) continue;
      Rigidbody* rb = p->body.get();
      if (rb->pendingImpulse_ != Vector3{}) {
        p->rigid->applyCentralImpulse(toBt(rb->pendingImpulse_));
        p->rigid->activate(true);
      }
      if (rb->pendingForce_ != Vector3{}) {
        p->rigid->applyCentralForce(toBt(rb->pendingForce_));
        p->rigid->activate(true);
      }
      rb->pendingImpulse_ = {};
      rb->pendingForce_ = {};
    }
    // Impulses on bodies that are not dynamic have nothing to push.
    for (int s : bodySlots)
      if (Proxy* up = at(s))
        if (Rigidbody* rb = up->body.get()) {
          rb->velocitySet_ = false;
          if (up->kind != Kind::Dynamic) rb->pendingImpulse_ = rb->pendingForce_ = {};
        }
  }

  void writeBack() {
    for (int s : dynamicSlots) {
      Proxy* p = at(s);
      if (!p || !p->rigid || !p->rigid->isActive()) continue;
      const btTransform& xf = p->rigid->getWorldTransform();
      Quaternion r = fromBt(xf.getRotation());
      Vector3 c = fromBt(xf.getOrigin());
      Vector3 pos = c - r * Vector3::Scale(p->scale, p->params.center);
      Transform* t = p->collider->transform();
      t->setPosition(pos);
      t->setRotation(r);
      hot[size_t(s)].own.take(t);
      p->pos = pos;
      p->rot = r;
      if (Rigidbody* rb = p->body.get()) rb->velocity_ = fromBt(p->rigid->getLinearVelocity());
    }
  }

  static bool isBodyKind(Kind k) { return k == Kind::Kinematic || k == Kind::Dynamic; }

  // Records that a and b touch; `nb` points from b towards a.
  void addPair(Proxy* a, Proxy* b, Vector3 point, Vector3 nb) {
    bool trigger = a->params.trigger || b->params.trigger;
    if (!trigger) {
      // Controllers meet triggers only; two solids need a body between them.
      if (a->kind == Kind::Character || b->kind == Kind::Character) return;
      if (!isBodyKind(a->kind) && !isBodyKind(b->kind)) return;
    } else if (a->kind == Kind::Static && b->kind == Kind::Static) {
      return;
    }
    Pair pr;
    bool swap = b->serial < a->serial;
    Proxy* lo = swap ? b : a;
    Proxy* hi = swap ? a : b;
    pr.serial[0] = lo->serial;
    pr.serial[1] = hi->serial;
    pr.incarnation[0] = lo->incarnation;
    pr.incarnation[1] = hi->incarnation;
    pr.slot[0] = slotOf(*lo);
    pr.slot[1] = slotOf(*hi);
    pr.trigger = trigger;
    pr.point = point;
    pr.normal = swap ? -nb : nb;
    current.push_back(pr);
  }


  // The proxy's shape in world space, as the overlap tests want it.
  static Geom geomOf(const Proxy& p) {
    Geom g;
    g.c = p.pos + p.rot * Vector3::Scale(p.scale, p.params.center);
    Vector3 s = absV(p.scale);
    switch (p.type) {
      case ShapeType::Box:
        g.k = Geom::K::Box;
        g.r = p.rot.normalized();
        g.e = Vector3::Scale(absV(p.params.dims), s) * 0.5f;
        break;
      case ShapeType::Sphere:
        g.k = Geom::K::Sphere;
        g.rad = std::fabs(p.params.dims.x) * std::max({s.x, s.y, s.z});
        g.a = g.b = g.c;
        break;
      case ShapeType::Capsule:
      case ShapeType::Controller: {
        g.k = Geom::K::Capsule;
        float h;
        scaledCapsule(p.params.dims, p.scale, g.rad, h);
        Vector3 axis = p.type == ShapeType::Controller ? Vector3{0, 1, 0} : p.rot * Vector3{0, 1, 0};
        g.a = g.c - axis * (h * 0.5f - g.rad);
        g.b = g.c + axis * (h * 0.5f - g.rad);
        break;
      }
    }
    return g;
  }

  std::vector<Proxy*> candidates;

  void harvest() {
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int np = m->getNumContacts();
      if (np == 0) continue;
      // Two sleeping (or still static) sides: Bullet left the pair alone, so last step's
      // answer stands; it is carried over below without reading the points.
      if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
      auto* a = static_cast<Proxy*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<Proxy*>(m->getBody1()->getUserPointer());
      if (!a || !b || a == b) continue;
      int best = -1;
      float bestDist = kTouchDistance;
      for (int k = 0; k < np; ++k) {
        float d = float(m->getContactPoint(k).getDistance());
        if (d <= bestDist) {
          bestDist = d;
          best = k;
        }
      }
      if (best < 0) continue;
      const btManifoldPoint& cp = m->getContactPoint(best);
      addPair(a, b, (fromBt(cp.getPositionWorldOnA()) + fromBt(cp.getPositionWorldOnB())) * 0.5f,
              fromBt(cp.m_normalWorldOnB));
    }

    // Movers against the body-less triggers. A sleeping body keeps last step's triggers
    // unless one of them was moved (moving one wakes the bodies it touches anyway).
    if (triggerWorld.getNumCollisionObjects() > 0) {
      for (int s : moverSlots) {
        Proxy* p = at(s);
        if (!p || !p->object) continue;
        if (p->rigid && p->kind == Kind::Dynamic && !p->rigid->isActive()) continue;
        btVector3 mn, mx;
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), mn, mx);
        const Vector3 pad{kTouchDistance, kTouchDistance, kTouchDistance};
        gather(fromBt(mn) - pad, fromBt(mx) + pad,
               [&](const Proxy& t, Vector3, Vector3) { return t.home == &triggerWorld; });
        if (candidates.empty()) continue;
        Geom mine = geomOf(*p);
        for (Proxy* t : candidates)
          if (t->go != p->go && geomsTouch(mine, geomOf(*t), kTouchDistance)) addPair(p, t, mine.c, {});
      }
    }
    // Pairs whose two sides rest (sleeping bodies, static pieces not moved this step) keep
    // last step's answer. Moving a static piece wakes the bodies touching it.
    for (const Pair& pr : previous) {
      Proxy* x = live(pr.slot[0], pr.incarnation[0]);
      Proxy* y = live(pr.slot[1], pr.incarnation[1]);
      if (!x || !y) continue;
      auto resting = [&](const Proxy* q) {
        if (q->kind == Kind::Static) return q->movedPass != pass;
        return q->kind == Kind::Dynamic && q->rigid && !q->rigid->isActive();
      };
      if (resting(x) && resting(y)) current.push_back(pr);
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.sameKey(y); }),
                  current.end());
    count = current.size();
  }

  enum class Phase { Enter, Stay, Exit };

  Vector3 velocityOf(const Proxy& p) const {
    return p.rigid ? fromBt(p.rigid->getLinearVelocity()) : Vector3{};
  }

  // Sends one pair's notice to both sides, stopping as soon as either side leaves the world.
  static std::uint8_t noticeBit(bool trigger, Phase phase) {
    switch (phase) {
      case Phase::Enter: return trigger ? Component::kTriggerEnterBit : Component::kCollisionEnterBit;
      case Phase::Stay: return trigger ? Component::kTriggerStayBit : Component::kCollisionStayBit;
      case Phase::Exit: break;
    }
    return trigger ? Component::kTriggerExitBit : Component::kCollisionExitBit;
  }

  void deliver(const Pair& pr, Phase phase) {
    const std::uint8_t bit = noticeBit(pr.trigger, phase);
    for (int side = 0; side < 2; ++side) {
      Proxy* self = live(pr.slot[side], pr.incarnation[side]);
      Proxy* other = live(pr.slot[1 - side], pr.incarnation[1 - side]);
      if (!self || !other) return;
      Collider* otherCol = other->collider;
      // Filled in before the first component of this side that hears it; the ones skipped
      // before it run nothing, so it reads what it would have read at the start of the side.
      Collision col;
      bool colReady = pr.trigger;
      GameObject* targets[2] = {self->go, self->bodyObject};
      for (GameObject* go : targets) {
        if (!go) continue;
        // By slot, so components added by a notice are reached too and nothing is allocated.
        // Components without a handler for this notice are passed over: nothing runs for
        // them, so the checks below are only needed before a handler that does.
        for (std::size_t k = 0; k < go->componentSlots(); ++k) {
          Component* c = go->componentAt(k);
          if (!c || c == go->transform() || c->ignoresNotice(bit)) continue;
          if (!live(pr.slot[side], pr.incarnation[side]) || !live(pr.slot[1 - side], pr.incarnation[1 - side])) return;
          if (!go->activeInHierarchy()) break;
          if (!colReady) {
            col.collider = otherCol;
            col.gameObject = other->go;
            col.transform = other->go->transform();
            col.point = pr.point;
            col.normal = side == 0 ? pr.normal : -pr.normal;
            col.relativeVelocity = velocityOf(*self) - velocityOf(*other);
            colReady = true;
          }
          if (pr.trigger) {
            switch (phase) {
              case Phase::Enter: c->OnTriggerEnter(otherCol); break;
              case Phase::Stay: c->OnTriggerStay(otherCol); break;
              case Phase::Exit: c->OnTriggerExit(otherCol); break;
            }
          } else {
            switch (phase) {
              case Phase::Enter: c->OnCollisionEnter(col); break;
              case Phase::Stay: c->OnCollisionStay(col); break;
              case Phase::Exit: c->OnCollisionExit(col); break;
            }
          }
        }
      }
    }
  }

  void notify() {
    // Notices may add or remove colliders but never run a step, so the lists stay put; the
    // two are swapped rather than copied to keep their storage from step to step.
    std::vector<Pair>& now = current;
    std::vector<Pair>& before = previous;
    size_t i = 0, j = 0;
    auto stillThere = [&](const Pair& p) {
      return live(p.slot[0], p.incarnation[0]) && live(p.slot[1], p.incarnation[1]);
    };
    while (i < now.size() || j < before.size()) {
      if (j == before.size() || (i < now.size() && now[i] < before[j])) {
        deliver(now[i++], Phase::Enter);
      } else if (i == now.size() || before[j] < now[i]) {
        // Gone this step. A side that left the world (disabled, deactivated, destroyed) sends
        // nothing; only a pair whose two sides are still there hears the Exit.
        if (stillThere(before[j])) deliver(before[j], Phase::Exit);
        ++j;
      } else {
        const Pair& a = now[i];
        const Pair& b = before[j];
        if (a.incarnation[0] == b.incarnation[0] && a.incarnation[1] == b.incarnation[1]) {
          deliver(a, Phase::Stay);
        } else {
          deliver(a, Phase::Enter);  // one side came back since: a fresh contact
        }
        ++i;
        ++j;
      }
    }
    std::swap(previous, current);
  }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::colliderCount() const {
  return impl_->proxies.size() - impl_->freeSlots.size();
}

std::size_t PhysicsWorld::contactCount() const { return impl_->count; }

void PhysicsWorld::syncTransforms() {
  impl_->fresh.clear();
  ++impl_->pass;
  for (auto& p : impl_->proxies)
    if (p) impl_->sync(*p, true);
}

void PhysicsWorld::afterFixedUpdate(float dt) {
  Impl& m = *impl_;
  if (!(dt > 0.0f)) return;
  m.syncAll();
  m.world.stepSimulation(dt, 0, dt);
  // The trigger world is never stepped, so its tree is tidied here (a few rebalancing passes
  // a step); its groups make no pairs.
  m.triggerBroadphase.calculateOverlappingPairs(&m.triggerDispatcher);
  m.writeBack();
  m.harvest();
  m.notify();
}

void PhysicsWorld::add(Collider* c) {
  Impl& m = *impl_;
  if (m.at(c->slot_.index)) return;
  int slot;
  if (!m.freeSlots.empty()) {
    slot = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    slot = int(m.proxies.size());
    m.proxies.emplace_back();
  }
  auto p = std::make_unique<Impl::Proxy>();
  p->collider = c;
  p->go = c->gameObject();
  p->type = typeOf(c);
  if (c->slot_.serial == 0) c->slot_.serial = ++m.nextSerial;
  p->serial = c->slot_.serial;
  p->incarnation = ++m.nextIncarnation;
  c->slot_.index = slot;
  m.proxies[size_t(slot)] = std::move(p);
  Impl::Proxy& ref = *m.proxies[size_t(slot)];
  ref.self = c->transform();
  if (m.hot.size() < m.proxies.size()) m.hot.resize(m.proxies.size());
  Impl::Hot& h = m.hot[size_t(slot)];
  h = {};
  h.t = ref.self;
  h.c = c;
  h.type = ref.type;
  h.parent = m.acquire(ref.self->parent());
  m.refreshNow(ref);
  ref.params = readParams(c, ref.type);
  h.params = ref.params;
  m.buildObject(ref);
  m.fresh.push_back(slot);
  m.watchedStale = true;
}

void PhysicsWorld::remove(Collider* c) {
  Impl& m = *impl_;
  Impl::Proxy* p = m.at(c->slot_.index);
  if (!p || p->collider != c) return;
  int slot = c->slot_.index;
  Rigidbody* rb = p->body.get();
  bool drove = rb && rb->slot_.index == slot;
  m.removeObject(*p);
  m.release(m.hot[size_t(slot)].parent);
  m.hot[size_t(slot)] = {};
  m.watchedStale = true;
  m.proxies[size_t(slot)].reset();
  m.freeSlots.push_back(slot);
  c->slot_.index = -1;
  if (drove) {
    rb->slot_.index = -1;
    bodyChanged(rb->gameObject());
  }
}

void PhysicsWorld::bodyChanged(GameObject* go) {
  if (!go) return;
  for (auto& p : impl_->proxies)
    if (p && p->self->IsChildOf(go->transform())) {
      p->rebuild = true;
      impl_->hot[size_t(p->collider->slot_.index)].dirty = true;
      impl_->hot[size_t(p->collider->slot_.index)].fixed = false;
      impl_->watchedStale = true;
      impl_->unfile(p->collider->slot_.index);
    }
}

Vector3 PhysicsWorld::bodyVelocity(const Rigidbody* rb) const {
  Impl::Proxy* p = impl_->at(rb->slot_.index);
  if (p && p->rigid && p->body.get() == rb) return fromBt(p->rigid->getLinearVelocity());
  return rb->velocity_;
}

void PhysicsWorld::setBodyVelocity(Rigidbody* rb, Vector3 v) {
  Impl::Proxy* p = impl_->at(rb->slot_.index);
  if (p && p->kind == Kind::Dynamic && p->body.get() == rb && p->rigid) {
    p->rigid->setLinearVelocity(toBt(v));
    if (v != Vector3{}) p->rigid->activate(true);
  }
}

void PhysicsWorld::setGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  for (int s : impl_->dynamicSlots)
    if (Impl::Proxy* p = impl_->at(s); p && p->rigid) {
      if (!p->bodyGravity) p->rigid->setGravity(btVector3(0, 0, 0));
      p->rigid->activate(true);
    }
}

// --- Queries ---------------------------------------------------------------------------------

namespace {
using Proxy = PhysicsWorld::Impl::Proxy;

// Whether origin + dir·t for t in [0, len] meets the box [lo, hi] (a hair larger, so that a
// ray grazing a face is left to the exact test).
bool segmentCrossesBox(Vector3 origin, Vector3 dir, float len, Vector3 lo, Vector3 hi) {
  constexpr float kPad = 1e-4f;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  const float a[3] = {lo.x - kPad, lo.y - kPad, lo.z - kPad}, b[3] = {hi.x + kPad, hi.y + kPad, hi.z + kPad};
  float t0 = 0.0f, t1 = len;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < a[i] || o[i] > b[i]) return false;
      continue;
    }
    float ta = (a[i] - o[i]) / d[i], tb = (b[i] - o[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

bool passes(const btCollisionObject* o, const std::string& tag, bool hitTriggers) {
  auto* p = static_cast<const Proxy*>(o->getUserPointer());
  if (!p) return false;
  if (p->params.trigger && !hitTriggers) return false;
  if (!tag.empty() && p->go->tag != tag) return false;
  return true;
}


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
}  // namespace

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           const std::string& tag, bool hitTriggers) {
  Impl& m = *impl_;
  m.syncFresh();
  Vector3 dir = direction.normalized();
  if (dir == Vector3{} || !(maxDistance > 0.0f) || !finite(origin)) return false;
  // Keep the ray no longer than the world is wide: a 1e9 ray would leave no precision for
  // the hit distance.
  btVector3 wmin, wmax;
  m.broadphase.getBroadphaseAabb(wmin, wmax);
  if (m.triggerWorld.getNumCollisionObjects() > 0) {
    btVector3 tmin, tmax;
    m.triggerBroadphase.getBroadphaseAabb(tmin, tmax);
    wmin.setMin(tmin);
    wmax.setMax(tmax);
  }
  Vector3 lo = fromBt(wmin), hi = fromBt(wmax);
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

void PhysicsWorld::move(CharacterController* cc, Vector3 displacement) {
  Impl& m = *impl_;
  m.syncFresh();
  Proxy* p = m.at(cc->slot_.index);
  if (!p || p->collider != cc || !p->object) return;
  if (!finite(displacement)) {
    Log::error("CharacterController.Move on '" + cc->gameObject()->name + "': non-finite displacement ignored");
    return;
  }
  m.refreshNow(*p);
  ShapeParams now = readParams(cc, p->type);
  if (!(now == p->params) || !(p->scale == p->shapeScale)) m.sync(*p, false);
  auto* shape = static_cast<btConvexShape*>(p->shape.get());
  btCollisionObject* self = p->object.get();

  Transform* t = cc->transform();
  const Vector3 offset = p->rot * Vector3::Scale(p->scale, p->params.center);
  const Vector3 startCenter = t->position() + offset;
  Vector3 c = startCenter;
  const float skin = std::max(cc->skinWidth, 1e-4f);
  const float cosLimit = std::cos(std::clamp(cc->slopeLimit, 0.0f, 90.0f) * kDeg2Rad);

  auto placeAt = [&](Vector3 at) { self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at))); };
  // Distance the capsule can travel from `from` along `delta` before touching, and the normal.
  auto sweep = [&](Vector3 from, Vector3 delta, Vector3& normal) -> float {
    float len = delta.magnitude();
    if (len < 1e-6f) return len;
    btVector3 a = toBt(from), b = toBt(from + delta);
    SweepFilter cb(a, b, self);
    const btTransform fa(btQuaternion::getIdentity(), a), fb(btQuaternion::getIdentity(), b);
    // Bullet's own cast, over the solid colliders whose bounds meet the capsule's on its way.
    btVector3 lo, hi, lo1, hi1;
    shape->getAabb(fa, lo, hi);
    shape->getAabb(fb, lo1, hi1);
    lo.setMin(lo1);
    hi.setMax(hi1);
    m.gather(fromBt(lo), fromBt(hi), [&](const Proxy& q, Vector3, Vector3) { return q.home == &m.world; });
    for (const Proxy* q : m.candidates) {
      btCollisionObject* o = q->object.get();
      if (!o || !o->getBroadphaseHandle() || !cb.needsCollision(o->getBroadphaseHandle())) continue;
      btCollisionWorld::objectQuerySingle(shape, fa, fb, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0.0f);
      if (cb.m_closestHitFraction == 0.0f) break;
    }
    if (!cb.hasHit()) return len;
    normal = fromBt(cb.m_hitNormalWorld).normalized();
    return std::max(0.0f, float(cb.m_closestHitFraction) * len - skin);
  };

  // Out of anything that moved into the capsule since the last move.
  for (int k = 0; k < 3; ++k) {
    placeAt(c);
    PushOut po(self);
    m.world.contactTest(self, po);
    if (po.deepest <= 1e-4f) break;
    c += fromBt(po.push) + fromBt(po.push).normalized() * skin;
  }

  Vector3 horizontal{displacement.x, 0, displacement.z};
  float vertical = displacement.y;
  bool grounded = false;

  // One try of the move from `from` with a given step height. `steep` reports a step that
  // landed higher up on ground too steep to stand on: that step is not taken.
  auto attempt = [&](Vector3 from, float stepUp, bool& ground, bool& steep) {
    Vector3 at = from;
    Vector3 n;
    ground = false;
    steep = false;
    // 1. Up: the climb the move asks for, plus the step height when walking.
    float upWanted = stepUp + std::max(vertical, 0.0f);
    float upDone = 0.0f;
    if (upWanted > 0.0f) {
      upDone = sweep(at, {0, upWanted, 0}, n);
      at.y += upDone;
    }
    float stepUsed = std::min(upDone, stepUp);

    // 2. Across, sliding along walls (a few times round a corner).
    Vector3 rest = horizontal;
    for (int k = 0; k < 4 && rest.sqrMagnitude() > 1e-12f; ++k) {
      float len = rest.magnitude();
      n = {};
      float go = sweep(at, rest, n);
      Vector3 dir = rest / len;
      at += dir * go;
      if (go >= len - 1e-6f) break;
      rest = dir * (len - go);
      Vector3 wall = n;
      if (wall.y < cosLimit) {
        // Too steep to walk: slide along it without climbing it.
        wall.y = 0;
        wall = wall.normalized();
      }
      if (wall == Vector3{}) break;
      rest -= wall * Vector3::Dot(rest, wall);
    }

    // 3. Down: back off the step, the fall the move asks for, and a touch more to feel floor.
    float downWanted = stepUsed + std::max(-vertical, 0.0f);
    float probe = downWanted + 2.0f * skin;
    n = {};
    float downDone = sweep(at, {0, -probe, 0}, n);
    if (downDone < probe - 1e-6f) {
      at.y -= std::min(downDone, downWanted);
      ground = n.y >= cosLimit - 1e-4f && n.y > 0.0f;
      steep = !ground && stepUsed > 0.0f && at.y > from.y + 1e-4f;
    } else {
      at.y -= downWanted;
    }
    return at;
  };

  bool walking = horizontal.sqrMagnitude() > 1e-12f;
  bool steep = false;
  Vector3 end = attempt(c, walking ? std::max(cc->stepOffset, 0.0f) : 0.0f, grounded, steep);
  if (steep) end = attempt(c, 0.0f, grounded, steep);
  c = end;

  t->setPosition(c - offset);
  p->pos = c - offset;
  placeAt(c);
  m.world.updateSingleAabb(self);  // rays and other controllers see it where it went
  cc->grounded_ = grounded;
  float dt = Time::deltaTime > 0 ? Time::deltaTime : Time::fixedDeltaTime;
  cc->velocity_ = (c - startCenter) / dt;
}

// --- Components ------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

void Collider::bounds(Vector3& outMin, Vector3& outMax) const {
  Transform* t = transform();
  Vector3 scale = t->lossyScale();
  Quaternion rot = t->rotation();
  Vector3 c = t->position() + rot * Vector3::Scale(scale, center);
  Vector3 half{};
  ShapeType type = typeOf(this);
  ShapeParams p = readParams(this, type);
  if (type == ShapeType::Box) {
    Vector3 e = Vector3::Scale(absV(p.dims), absV(scale)) * 0.5f;
    Vector3 ax = rot * Vector3{e.x, 0, 0}, ay = rot * Vector3{0, e.y, 0}, az = rot * Vector3{0, 0, e.z};
    half = absV(ax) + absV(ay) + absV(az);
  } else if (type == ShapeType::Sphere) {
    Vector3 s = absV(scale);
    float r = std::fabs(p.dims.x) * std::max({s.x, s.y, s.z});
    half = {r, r, r};
  } else {
    float r, h;
    scaledCapsule(p.dims, scale, r, h);
    Vector3 axis = type == ShapeType::Controller ? Vector3{0, 1, 0} : rot * Vector3{0, 1, 0};
    half = absV(axis * (h * 0.5f - r)) + Vector3{r, r, r};
  }
  outMin = c - half;
  outMax = c + half;
}

void Collider::OnEnable() { Engine::current().system<PhysicsWorld>().add(this); }

void Collider::OnDisable() {
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->remove(this);
}

Vector3 Rigidbody::velocity() const {
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) return w->bodyVelocity(this);
  return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
  velocity_ = v;
  velocitySet_ = true;
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->setBodyVelocity(this, v);
}

void Rigidbody::AddImpulse(Vector3 impulse) {
  if (!finite(impulse)) return;
  pendingImpulse_ += impulse;
}

void Rigidbody::AddForce(Vector3 force) {
  if (!finite(force)) return;
  pendingForce_ += force;
}

void Rigidbody::MovePosition(Vector3 p) {
  hasMoveTarget_ = true;
  moveTarget_ = p;
}

void Rigidbody::OnEnable() {
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->bodyChanged(gameObject());
}

void Rigidbody::OnDisable() {
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->bodyChanged(gameObject());
}

void CharacterController::Move(Vector3 displacement) {
  if (!isActiveAndEnabled()) return;
  Engine::current().system<PhysicsWorld>().move(this, displacement);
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

void SyncTransforms() {
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->syncTransforms();
}

void setGravity(Vector3 g) { Engine::current().system<PhysicsWorld>().setGravity(g); }

Vector3 gravity() {
  auto* w = Engine::current().findSystem<PhysicsWorld>();
  return w ? w->gravity() : Vector3{0, -9.81f, 0};
}
}  // namespace Physics

}  // namespace flurry
