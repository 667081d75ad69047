// Shape geometry for the physics backend: the Bullet shapes built from the colliders' fields,
// the exact overlap and ray tests the contact notices and the queries share, and the
// capsule-against-box pair test given to Bullet's narrowphase.
#include "platform/physics_bullet_internal.h"

namespace flurry::bullet {

ShapeType typeOf(const Collider* c) {
  if (dynamic_cast<const BoxCollider*>(c)) return ShapeType::Box;
  if (dynamic_cast<const SphereCollider*>(c)) return ShapeType::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(c)) return ShapeType::Capsule;
  if (dynamic_cast<const CharacterController*>(c)) return ShapeType::Controller;
  return ShapeType::Box;
}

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

namespace {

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

}  // namespace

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

// --- Capsule against box, for Bullet's narrowphase --------------------------------------------
// Agents are capsules walking on box platforms; Bullet's general convex test (GJK) takes several
// thousand instructions per pair per step for it. The closest points of the capsule's core
// segment and the box give the same contact directly. When the segment itself reaches into the
// box (a deep overlap) the general test takes the pair over, with a manifold of its own.

namespace {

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

btCollisionAlgorithm* CapsuleBoxCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                     const btCollisionObjectWrapper* w0,
                                                                     const btCollisionObjectWrapper* w1) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (mem) CapsuleBoxAlgorithm(ci.m_manifold, ci, w0, w1, m_swapped, general);
}

}  // namespace flurry::bullet

namespace flurry {

using namespace bullet;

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

}  // namespace flurry
