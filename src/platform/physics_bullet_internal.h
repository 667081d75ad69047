#pragma once
// What the files of the physics backend share, and nothing outside them includes:
//   physics_bullet.cpp     the world: proxies kept in step with their colliders, the step
//   physics_geometry.cpp   shapes: Bullet shapes, exact overlap and ray tests, capsule-box pairs
//   physics_contacts.cpp   which pairs touch each step, the diff with the last step, the notices
//   physics_queries.cpp    rays and sphere overlaps
//   physics_character.cpp  the character controller's move
//
// Every collider (character controllers too) is a proxy here: a Bullet shape and collision
// object kept in step with the component and its transform. Body-less colliders are static:
// solid ones sleep in the dynamics world (bricks rest on them, sweeps and rays hit them),
// triggers sit in a second world that is never stepped, and each step every body looks up the
// triggers it touches there. So the ~400 snow tiles of a level cost one cheap check each per
// step, and only where a racer is do they cost more.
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
#include "platform/physics.h"
#include "platform/physics_contacts.h"
#include "platform/physics_world.h"
#include "platform/static_grid.h"
#include "platform/transform.h"

namespace flurry::bullet {

// Broadphase groups: body-less colliders never pair with each other.
constexpr int kGroupStatic = 1;
constexpr int kGroupBody = 2;
// Shapes closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.005f;
// Seconds a body must stay below Bullet's sleeping speeds before it falls asleep. Bullet waits
// 2 s; the engine the game is modelled on lets a body rest after 0.4 s. Bricks that have landed
// (or been knocked aside by a racer) then stop costing solver work that much sooner.
constexpr float kSleepAfter = 0.4f;
// Sizes past this (or not numbers at all) would wreck Bullet's trees; they count as nothing.
constexpr float kLargestSize = 1e6f;

enum class Kind { Static, Kinematic, Dynamic, Character };
enum class ShapeType { Box, Sphere, Capsule, Controller };

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline Vector3 absV(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool sane(float v) { return std::isfinite(v) && std::fabs(v) <= kLargestSize; }
inline bool sane(Vector3 v) { return sane(v.x) && sane(v.y) && sane(v.z); }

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
inline void composeInto(const LocalPose& l, Vector3& pos, Quaternion& rot, Vector3& scale) {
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

// The collider's shape fields as they stand (plain field reads: the step asks this of every
// collider it still watches).
inline ShapeParams readParams(const Collider* c, ShapeType type) {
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

// Radius and total height of a capsule after the world scale.
inline void scaledCapsule(Vector3 dims, Vector3 scale, float& radius, float& height) {
  Vector3 s = absV(scale);
  radius = std::fabs(dims.x) * std::max(s.x, s.z);
  height = std::max(std::fabs(dims.y) * s.y, 2.0f * radius);
}

// --- Shape geometry (physics_geometry.cpp) ---------------------------------------------------

// Which of the shapes a collider is.
ShapeType typeOf(const Collider* c);
// The Bullet shape for the parameters at a world scale; unusable numbers make a point.
std::unique_ptr<btCollisionShape> makeShape(ShapeType type, const ShapeParams& given, Vector3 scale);

// A shape in world space, for the exact overlap and ray tests. Trigger notices need only
// "touching or not", so these are plain geometric tests rather than a trip through Bullet's
// narrowphase for every tile under every racer.
struct Geom {
  enum class K { Box, Sphere, Capsule } k = K::Sphere;
  Vector3 c{};     // centre
  Quaternion r{};  // box rotation
  Vector3 e{};     // box half extents
  Vector3 a{}, b{};  // capsule segment (a == b == c for a sphere)
  float rad = 0;
};

// Whether two shapes touch or come within `slack` of each other.
bool geomsTouch(const Geom& x, const Geom& y, float slack);
// Where a ray (unit direction) enters the shape from outside: the distance, or -1 when it
// misses or starts inside (as the engine the game is modelled on reports it).
float rayEnter(const Geom& g, Vector3 o, Vector3 d, Vector3& normal);
// Whether origin + dir·t for t in [0, len] meets the box [lo, hi] (a hair larger, so that a
// ray grazing a face is left to the exact test).
bool segmentCrossesBox(Vector3 origin, Vector3 dir, float len, Vector3 lo, Vector3 hi);

// Makes the capsule-box pair test for Bullet's dispatcher (see physics_geometry.cpp); `general`
// is Bullet's own test, which takes over deep overlaps.
struct CapsuleBoxCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* general = nullptr;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override;
};

}  // namespace flurry::bullet

namespace flurry {

struct PhysicsWorld::Impl {
  using Kind = bullet::Kind;
  using ShapeType = bullet::ShapeType;
  using ShapeParams = bullet::ShapeParams;
  using LocalPose = bullet::LocalPose;
  using Node = bullet::Node;
  using Geom = bullet::Geom;
  using Pair = detail::ContactPair;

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

  btDefaultCollisionConfiguration config;
  // Bullet sends a sphere against a box through its general convex test (GJK), a few thousand
  // instructions for every racer on every platform piece each step; its sphere-box test gives
  // the same contact in a fraction of that. Registered for both orders of the pair.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  bullet::CapsuleBoxCreateFunc capsuleBox, boxCapsule;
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
  std::vector<Hot> hot;
  // The still scenery in a world, filed by ground cell for the queries; every other proxy in a
  // world is on `loose`, which queries read whole (a race has a dozen or so), with the Bullet
  // handle that holds its bounds. A handle lives as long as its object stays in its world, and
  // every way in or out of one marks the list stale.
  struct Loose {
    int slot;
    const btBroadphaseProxy* bounds;
  };
  StaticGrid fixedGrid;
  std::vector<Loose> loose;
  bool looseStale = true;
  // The slots the per-step check still looks at (all but the fixed ones), in slot order.
  std::vector<int> watched;
  bool watchedStale = true;
  bool relinked = false;  // an ancestor changed parent this step
  std::uint64_t pass = 0;
  std::uint64_t nextSerial = 0;
  std::uint64_t nextIncarnation = 0;
  // This step's overlapping pairs and the last step's, sorted; the notices that lead from one
  // to the other (kept to reuse their storage).
  std::vector<Pair> previous, current;
  std::vector<detail::ContactChange> changes;
  std::size_t count = 0;
  // Colliders sharing a body, or an object, share an id; Bullet keeps it in the object.
  std::unordered_map<const void*, int> owners;
  // What the last gather found.
  std::vector<Proxy*> candidates;

  Impl();
  ~Impl();

  Proxy* at(int slot) const {
    return slot >= 0 && slot < int(proxies.size()) ? proxies[size_t(slot)].get() : nullptr;
  }
  Proxy* live(int slot, std::uint64_t incarnation) const {
    Proxy* p = at(slot);
    return p && p->incarnation == incarnation ? p : nullptr;
  }
  int slotOf(const Proxy& p) const { return p.collider->slot_.index; }

  // --- Keeping proxies in step with their colliders (physics_bullet.cpp) ---
  void release(Node* n);
  static void composeWorld(Node& n);
  // The shared node of a transform (with its ancestors), one more reference taken.
  Node* acquire(const Transform* t);
  // Once per step per node: did it or anything above it move?
  bool checkNode(Node& n);
  void composePose(Proxy& p, const Hot& h);
  // The step's look at one slot's transform; true when its world pose may have changed.
  bool poseChangedInPass(Proxy& p, Hot& h);
  // The pose straight from the transforms, between steps (node caches are left to the step).
  bool refreshNow(Proxy& p);
  btTransform shapeTransform(const Proxy& p) const;
  Rigidbody* findBody(const Proxy& p, GameObject*& owner) const;
  static void unlist(std::vector<int>& v, bool& listed, int slot);
  static void enlist(std::vector<int>& v, bool& listed, int slot);
  void takeOut(Proxy& p);
  // Still scenery joins the grid with the bounds Bullet holds for it.
  void file(Proxy& p);
  void unfile(int slot);
  void putIn(Proxy& p);
  int ownerId(const Proxy& p);
  void removeObject(Proxy& p);
  // (Re)creates the Bullet object for the proxy's kind, shape and pose.
  void buildObject(Proxy& p);
  void warnOddShape(Proxy& p);
  // Moves the Bullet object to where the transform says.
  void place(Proxy& p);
  // A static piece moved by code (a gate, a growing ramp) wakes the bricks resting against it.
  void wakeDynamicsNear(const btCollisionObject& o);
  // Brings one proxy up to its component and transform.
  void sync(Proxy& p, bool inPass);
  // The rest of a sync once the pose is known: fields, body settings, Bullet object.
  void syncRest(Proxy& p, Hot& h, bool moved, const ShapeParams& now);
  void syncFresh();
  void syncAll();
  void writeBack();

  // --- Finding the colliders in a box (the queries, the trigger look-ups, the sweeps) ---
  // The `loose` list, made afresh after a change.
  const std::vector<Loose>& looseSlots();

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
    for (const Loose& l : looseSlots()) {
      const Vector3 blo = bullet::fromBt(l.bounds->m_aabbMin), bhi = bullet::fromBt(l.bounds->m_aabbMax);
      if (StaticGrid::overlaps(blo, bhi, lo, hi)) take(l.slot, blo, bhi);
    }
    std::sort(candidates.begin(), candidates.end(), [](const Proxy* a, const Proxy* b) { return a->serial < b->serial; });
  }

  // The proxy's shape in world space, as the overlap tests want it.
  static Geom geomOf(const Proxy& p) {
    using bullet::absV;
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
        bullet::scaledCapsule(p.params.dims, p.scale, g.rad, h);
        Vector3 axis = p.type == ShapeType::Controller ? Vector3{0, 1, 0} : p.rot * Vector3{0, 1, 0};
        g.a = g.c - axis * (h * 0.5f - g.rad);
        g.b = g.c + axis * (h * 0.5f - g.rad);
        break;
      }
    }
    return g;
  }

  // --- Contacts (physics_contacts.cpp) ---
  static bool isBodyKind(Kind k) { return k == Kind::Kinematic || k == Kind::Dynamic; }
  // Records that a and b touch; `nb` points from b towards a.
  void addPair(Proxy* a, Proxy* b, Vector3 point, Vector3 nb);
  // This step's overlapping pairs into `current`, sorted.
  void harvest();
  Vector3 velocityOf(const Proxy& p) const;
  // Sends one pair's notice to both sides, stopping as soon as either side leaves the world.
  void deliver(const Pair& pr, detail::ContactPhase phase);
  // The notices from last step's pairs to this step's; this step's become the last.
  void notify();
};

}  // namespace flurry
