// The physics backend: Bullet behind platform/physics.h and platform/physics_world.h. This file
// keeps the world: a proxy per collider brought up to its component and transform before each
// step, the step itself, and the components' calls into the world. How the files of the backend
// share the work: physics_bullet_internal.h.
#include "platform/log.h"
#include "platform/physics_bullet_internal.h"
#include "platform/time.h"

namespace flurry {

using namespace bullet;

// Both dispatchers get the same pair algorithms, so solid and trigger queries agree on contacts.
// The swapped creators handle the same pair arriving in the other order, and the capsule-box pair
// keeps Bullet's own algorithm at hand in `general`.
PhysicsWorld::Impl::Impl() {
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
  // With this off Bullet refreshes bounds only for active objects. Static colliders are put to
  // sleep in putIn, so place must update their bounds itself.
  world.setForceUpdateAllAabbs(false);
  // This is a Bullet global, so it holds for every Bullet world in the process.
  gDeactivationTime = kSleepAfter;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& p : proxies)
    if (p && p->object && p->home) p->home->removeCollisionObject(p->object.get());
}

// Each node holds one reference on its parent, taken in acquire. When a count reaches zero the
// node goes and the loop drops that reference too, stopping at the first ancestor still in use.
// The parent pointer is read before erase destroys the node.
void PhysicsWorld::Impl::release(Node* n) {
  while (n && --n->refs == 0) {
    Node* up = n->up;
    nodes.erase(n->t);
    n = up;
  }
}

// Starts from the parent's cached world pose, so the parent must be composed first; a root starts
// from the identity.
void PhysicsWorld::Impl::composeWorld(Node& n) {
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

// Returns the shared node of a transform with one more reference, building missing ancestors from
// the root down. The recursion inserts into `nodes` while `slot` refers to an entry, so the
// container must keep references valid across inserts.
Node* PhysicsWorld::Impl::acquire(const Transform* t) {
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

// Tells whether the world pose of this ancestor changed in the current pass. The answer is kept
// per pass, so a parent with fifty colliders below it is compared once; callers must have raised
// `pass` after the transforms changed.
bool PhysicsWorld::Impl::checkNode(Node& n) {
  if (n.pass == pass) return n.changed;
  n.pass = pass;
  bool ch = !n.pose.same(n.t);
  if (ch) n.pose.take(n.t);
  const Transform* par = n.t->parent();
  if (par != (n.up ? n.up->t : nullptr)) {
    Node* old = n.up;
    // The new parent is acquired before the old one is released, so ancestors common to both are
    // not destroyed and built again.
    n.up = acquire(par);
    release(old);
    relinked = true;
    ch = true;
  }
  // The parent is checked even when this node has already changed, because composeWorld below
  // reads its world pose.
  if (n.up && checkNode(*n.up)) ch = true;
  if (ch) composeWorld(n);
  n.changed = ch;
  return ch;
}

// composePose, poseChangedInPass and syncRest are inline: the step calls them for every collider
// it watches, and only this file does.
inline void PhysicsWorld::Impl::composePose(Proxy& p, const Hot& h) {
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

// Updates the cached local pose and parent link and reports whether the world pose may have
// changed. It does not compute that pose; the caller runs composePose when the result is true.
inline bool PhysicsWorld::Impl::poseChangedInPass(Proxy& p, Hot& h) {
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

// Reads the world pose straight from the transform instead of the per-pass node cache, so it works
// at any time, such as while a collider is being added. The result is an exact comparison with the
// pose last stored in the proxy.
bool PhysicsWorld::Impl::refreshNow(Proxy& p) {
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

// The local centre is scaled, turned, then moved: position (5, 1, 0), no rotation, scale 2 and
// centre (0, 0.9, 0) give (5, 2.8, 0). A controller drops the rotation of its shape, though its
// centre still turns with the object. writeBack inverts this sum, so the two must change together.
btTransform PhysicsWorld::Impl::shapeTransform(const Proxy& p) const {
  Quaternion r = p.type == ShapeType::Controller ? Quaternion{} : p.rot.normalized();
  // An unusable pose parks the shape far below everything instead of poisoning the tree.
  if (!sane(p.pos) || !finite(p.rot) || !sane(p.scale)) return btTransform(btQuaternion::getIdentity(), btVector3(0, -kLargestSize, 0));
  Vector3 center = sane(p.params.center) ? p.params.center : Vector3{};
  Vector3 c = p.pos + p.rot * Vector3::Scale(p.scale, center);
  return btTransform(toBt(r), toBt(c));
}

// Disabled bodies are passed over and the search goes on upwards, so a collider can take a body
// further up. `owner` is the object that carries the body found, or null.
Rigidbody* PhysicsWorld::Impl::findBody(const Proxy& p, GameObject*& owner) const {
  owner = nullptr;
  for (Transform* t = p.collider->transform(); t; t = t->parent()) {
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) {
      owner = t->gameObject();
      return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::unlist(std::vector<int>& v, bool& listed, int slot) {
  if (listed) v.erase(std::remove(v.begin(), v.end(), slot), v.end());
  listed = false;
}

// Keeps the list sorted by slot, so the loops over it run in a fixed order: 7 goes into {2, 5, 9}
// between 5 and 9. The flag prevents duplicates and must change only together with the list.
void PhysicsWorld::Impl::enlist(std::vector<int>& v, bool& listed, int slot) {
  if (!listed) v.insert(std::lower_bound(v.begin(), v.end(), slot), slot);
  listed = true;
}

// The Bullet object itself survives, so syncRest can change its shape and hand it back to putIn.
void PhysicsWorld::Impl::takeOut(Proxy& p) {
  if (p.home && p.object) p.home->removeCollisionObject(p.object.get());
  p.home = nullptr;
  unfile(slotOf(p));
  looseStale = true;
}

// Files the bounds Bullet holds for the object, so the object must already be in a world;
// otherwise nothing happens.
void PhysicsWorld::Impl::file(Proxy& p) {
  const btBroadphaseProxy* bp = p.home && p.object ? p.object->getBroadphaseHandle() : nullptr;
  if (!bp) return;
  fixedGrid.insert(slotOf(p), fromBt(bp->m_aabbMin), fromBt(bp->m_aabbMax));
  looseStale = true;
}

void PhysicsWorld::Impl::unfile(int slot) {
  if (!fixedGrid.contains(slot)) return;
  fixedGrid.erase(slot);
  looseStale = true;
}

// Lists the colliders that are in a world but not in the fixed grid. The list is rebuilt only when
// stale, and it holds broadphase handles that die when an object leaves its world, so code that
// adds, removes or files an object has to set `looseStale`.
const std::vector<PhysicsWorld::Impl::Loose>& PhysicsWorld::Impl::looseSlots() {
  if (looseStale) {
    looseStale = false;
    loose.clear();
    for (size_t i = 0; i < proxies.size(); ++i) {
      const Proxy* p = proxies[i].get();
      if (p && p->home && p->object && p->object->getBroadphaseHandle() && !fixedGrid.contains(int(i)))
        loose.push_back({int(i), p->object->getBroadphaseHandle()});
    }
  }
  return loose;
}

// The groups decide which pairs Bullet makes at all: static colliders accept only bodies, while
// bodies and controllers accept both. Two static colliders therefore never form a pair, and static
// triggers can live in a world of their own.
void PhysicsWorld::Impl::putIn(Proxy& p) {
  looseStale = true;
  btCollisionObject* o = p.object.get();
  if (p.rigid) {
    world.addRigidBody(p.rigid, kGroupBody, kGroupStatic | kGroupBody);
    if (p.kind == Kind::Dynamic) {
      if (!p.bodyGravity) p.rigid->setGravity(btVector3(0, 0, 0));
      p.rigid->activate(true);
    } else {
      // A kinematic body must stay awake, or Bullet would stop refreshing its bounds and working
      // out its velocity from its motion.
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

// Colliders on one body share an id; without a body the object is the key. Ids count up from 0 in
// order of first use: the second owner gets 1, and a further collider of the first owner gets 0
// again.
int PhysicsWorld::Impl::ownerId(const Proxy& p) {
  const void* key = p.body ? static_cast<const void*>(p.body.get()) : static_cast<const void*>(p.go);
  auto [it, added] = owners.try_emplace(key, int(owners.size()));
  return it->second;
}

// takeOut comes first because the world needs the object to remove it. `rigid` only points into
// `object`, so it is cleared along with it.
void PhysicsWorld::Impl::removeObject(Proxy& p) {
  takeOut(p);
  int slot = slotOf(p);
  unlist(dynamicSlots, p.listedDynamic, slot);
  unlist(bodySlots, p.listedBody, slot);
  unlist(moverSlots, p.listedMover, slot);
  p.object.reset();
  p.rigid = nullptr;
}

// Builds the Bullet object anew: finds the body above, chooses the kind, makes shape and object,
// then enters it into a world. Pose, scale and params of the proxy must be current beforehand.
void PhysicsWorld::Impl::buildObject(Proxy& p) {
  Vector3 keepVelocity{};
  bool hadRigid = p.rigid != nullptr;
  // Read now, because removeObject destroys the old body.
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
  // Bullet still finds contacts for a trigger but does not push anything apart.
  int flags = p.params.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (p.kind == Kind::Static || p.kind == Kind::Character) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p.shape.get());
    obj->setWorldTransform(xf);
    obj->setCollisionFlags(flags | (p.kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                           : btCollisionObject::CF_KINEMATIC_OBJECT));
    // Bullet keeps the raw address of the proxy, so a proxy must not move in memory while its
    // object exists; the vector holds it by pointer for that.
    obj->setUserPointer(&p);
    obj->setUserIndex(ownerId(p));
    p.object = std::move(obj);
    if (p.kind == Kind::Character) enlist(moverSlots, p.listedMover, slotOf(p));
    putIn(p);
    return;
  }
  const bool dynamic = p.kind == Kind::Dynamic;
  // Bullet reads mass 0 as immovable, so a dynamic body gets at least 0.0001.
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
    // Each set bit turns its axis factor to 0. Constraints 5 (X and Z) give (0, 1, 0), so the body
    // moves only vertically.
    body->setLinearFactor(btVector3(c & kFreezePositionX ? 0.0f : 1.0f, c & kFreezePositionY ? 0.0f : 1.0f,
                                    c & kFreezePositionZ ? 0.0f : 1.0f));
    // A rebuilt body carries on with its running velocity unless code has set a new one since the
    // last step; a body built for the first time takes the stored one.
    body->setLinearVelocity(toBt(hadRigid && !rb->velocitySet_ ? keepVelocity : rb->velocity_));
    enlist(dynamicSlots, p.listedDynamic, slotOf(p));
  } else {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  p.object = std::move(body);
  enlist(moverSlots, p.listedMover, slotOf(p));
  putIn(p);
}

void PhysicsWorld::Impl::warnOddShape(Proxy& p) {
  if (p.warnedShape || (sane(p.params.dims) && sane(p.params.center) && sane(p.scale))) return;
  p.warnedShape = true;
  Log::error("physics: collider on '" + p.go->name + "' has a size, centre or scale that is not a usable number; it counts as a point");
}

// Moves the Bullet object to the proxy's pose. With an unusable pose it stays where it was, and
// the error is logged once per proxy rather than at every step.
void PhysicsWorld::Impl::place(Proxy& p) {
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

// Bullet does not wake a sleeping body when a static collider is moved by hand, so this does it
// around the collider's new bounds. The margin catches bodies that barely miss: with a top at y =
// 1.00, a body starting at 1.04 wakes and one at 1.06 sleeps on.
void PhysicsWorld::Impl::wakeDynamicsNear(const btCollisionObject& o) {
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

// With `inPass` the caller must have raised `pass` first, or ancestors would answer from the
// previous pass. Without it the world pose is read directly and needs no composing.
void PhysicsWorld::Impl::sync(Proxy& p, bool inPass) {
  Hot& h = hot[size_t(slotOf(p))];
  bool moved = inPass ? poseChangedInPass(p, h) : refreshNow(p);
  if (moved && inPass) composePose(p, h);
  ShapeParams now = readParams(p.collider, p.type);
  syncRest(p, h, moved, now);
}

inline void PhysicsWorld::Impl::syncRest(Proxy& p, Hot& h, bool moved, const ShapeParams& now) {
  h.params = now;
  h.dirty = false;
  // The scale is compared with the one the shape was built for, not with the last pose, so a
  // change seen earlier by refreshNow still leads to a new shape.
  bool reshape = !(now == p.params) || !(p.scale == p.shapeScale);
  // Taken before `params` is overwritten. A flip needs a full rebuild, because it changes the
  // collision flags and, for a static collider, which world holds it.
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
      // Inertia depends on the shape, so it is worked out again for the same mass.
      p.shape->calculateLocalInertia(p.rigid->getMass(), inertia);
      p.rigid->setMassProps(p.rigid->getMass(), inertia);
      p.rigid->updateInertiaTensor();
    }
    putIn(p);
    // The object went back in with its old transform. A new centre or scale shifts the shape even
    // when the object stood still, so it is placed again once it has a home.
    place(p);
    return;
  }
  if (moved) place(p);
}

void PhysicsWorld::Impl::syncFresh() {
  if (fresh.empty()) return;
  std::vector<int> f;
  // Swapped out first, so colliders added while the loop runs wait in `fresh` for the next call. A
  // slot emptied meanwhile yields null and is skipped.
  f.swap(fresh);
  for (int s : f)
    if (Proxy* p = at(s)) sync(*p, false);
}

// Prepares a step in a fixed order: queued moves, then poses and settings, then bodies gained or
// lost through reparenting, and last impulses and forces, which must reach the body objects that
// any rebuild has left in place.
void PhysicsWorld::Impl::syncAll() {
  fresh.clear();
  // Bodies first: queued moves, impulses and velocities set by code.
  for (int s : bodySlots) {
    Proxy* up = at(s);
    Rigidbody* rb = up ? up->body.get() : nullptr;
    // Several colliders may share a body; only the slot stored in it carries out the move.
    if (!rb || rb->slot_.index != s) continue;
    if (rb->hasMoveTarget_) {
      rb->hasMoveTarget_ = false;
      rb->transform()->setPosition(rb->moveTarget_);
    }
  }
  // Raised after the queued moves, so the comparison below sees them in this same step.
  ++pass;
  relinked = false;
  if (watchedStale) {
    watchedStale = false;
    watched.clear();
    for (size_t i = 0; i < hot.size(); ++i)
      if (hot[i].t && !hot[i].fixed) watched.push_back(int(i));
  }
  // What moved or changed since the last step, slot by slot; most slots end at the first test.
  for (int slot : watched) {
    const size_t i = size_t(slot);
    Hot& h = hot[i];
    // A slot can turn fixed or empty after the list was made; the list itself is rebuilt only at
    // the start of a pass.
    if (!h.t || h.fixed) continue;
    Proxy& p = *proxies[i];
    bool moved = poseChangedInPass(p, h);
    ShapeParams now = readParams(h.c, h.type);
    // A collider with a body always goes on to syncRest, since only there are the body's settings
    // compared: a mass changed from 1 to 5 shows up in no other test here.
    if (moved || h.body || h.dirty || !(now == h.params)) {
      if (moved) composePose(p, h);
      syncRest(p, h, moved, now);
    }
    // Static scenery retires from the watch list once its object is built and current, and moves
    // into the fixed grid. bodyChanged brings it back.
    if (h.c->isStatic && !h.body && !h.dirty && p.object && !p.rebuild) {
      h.fixed = true;
      watchedStale = true;
      file(p);
    }
  }
  if (relinked) {
    // An ancestor changed parent: a body above some colliders may have come or gone.
    for (auto& up : proxies) {
      // Controllers never take a body, so a new ancestor cannot matter to them.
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
    // The body is woken because Bullet does not move sleeping ones.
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
        // Runs after the dynamic loop on purpose: a follower collider is Kinematic but shares its
        // Rigidbody with the dynamic driver, so clearing earlier would throw away impulses not yet
        // applied.
        rb->velocitySet_ = false;
        if (up->kind != Kind::Dynamic) rb->pendingImpulse_ = rb->pendingForce_ = {};
      }
}

// Copies the result of the step to the transforms. Sleeping bodies have not moved and are skipped.
void PhysicsWorld::Impl::writeBack() {
  for (int s : dynamicSlots) {
    Proxy* p = at(s);
    if (!p || !p->rigid || !p->rigid->isActive()) continue;
    const btTransform& xf = p->rigid->getWorldTransform();
    Quaternion r = fromBt(xf.getRotation());
    Vector3 c = fromBt(xf.getOrigin());
    // Undoes shapeTransform: a body at (5, 2.8, 0) with scale 2 and centre (0, 0.9, 0) puts the
    // object back at (5, 1, 0).
    Vector3 pos = c - r * Vector3::Scale(p->scale, p->params.center);
    Transform* t = p->collider->transform();
    t->setPosition(pos);
    t->setRotation(r);
    // The caches take on the new pose too. Otherwise the next pass would take Bullet's own
    // movement for a move by code and wake the body each step, so it could never fall asleep.
    hot[size_t(s)].own.take(t);
    p->pos = pos;
    p->rot = r;
    if (Rigidbody* rb = p->body.get()) rb->velocity_ = fromBt(p->rigid->getLinearVelocity());
  }
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

// Freed slots stay in `proxies` as null entries, so 10 slots with 3 free make 7 colliders.
std::size_t PhysicsWorld::colliderCount() const {
  return impl_->proxies.size() - impl_->freeSlots.size();
}

std::size_t PhysicsWorld::contactCount() const { return impl_->count; }

// Unlike syncAll this also visits fixed scenery, and it leaves queued moves, impulses and forces
// for the next step.
void PhysicsWorld::syncTransforms() {
  impl_->fresh.clear();
  ++impl_->pass;
  for (auto& p : impl_->proxies)
    if (p) impl_->sync(*p, true);
}

void PhysicsWorld::afterFixedUpdate(float dt) {
  Impl& m = *impl_;
  // Written this way round so that a NaN is turned away as well as zero and negative times.
  if (!(dt > 0.0f)) return;
  m.syncAll();
  // With 0 substeps Bullet advances by exactly `dt` in one step and does not interpolate.
  m.world.stepSimulation(dt, 0, dt);
  // The trigger world is never stepped, so its tree is tidied here (a few rebalancing passes
  // a step); its groups make no pairs.
  m.triggerBroadphase.calculateOverlappingPairs(&m.triggerDispatcher);
  // Transforms are written back before the notices go out, so handlers see the poses after the
  // step.
  m.writeBack();
  m.harvest();
  m.notify();
}

// Registers a collider in a freed slot or a new one; a second call for a registered collider does
// nothing. Pose and params are read before buildObject, which relies on them.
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
  // The serial is given once and survives disabling, so creation order holds when a collider
  // returns, while the incarnation is new at every entry.
  if (c->slot_.serial == 0) c->slot_.serial = ++m.nextSerial;
  p->serial = c->slot_.serial;
  p->incarnation = ++m.nextIncarnation;
  c->slot_.index = slot;
  m.proxies[size_t(slot)] = std::move(p);
  Impl::Proxy& ref = *m.proxies[size_t(slot)];
  ref.self = c->transform();
  if (m.hot.size() < m.proxies.size()) m.hot.resize(m.proxies.size());
  Impl::Hot& h = m.hot[size_t(slot)];
  // Wipes what the previous user of the slot left behind, including its `fixed` flag.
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
  // Body and driver role are noted now, because the proxy is gone further down.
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
    // The body is left without a driver and its colliders are marked for rebuild. If slot 3 drove
    // and slot 7 followed on the same object, slot 7 finds no driver at its rebuild and becomes
    // the dynamic one.
    rb->slot_.index = -1;
    bodyChanged(rb->gameObject());
  }
}

// Only marks colliders; the rebuild happens when they are next synced. `dirty` gets a collider
// past the test for unchanged ones, and clearing `fixed` puts retired scenery back under watch.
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
  // Slots are reused, so the proxy must still belong to this body before its velocity counts.
  if (p && p->rigid && p->body.get() == rb) return fromBt(p->rigid->getLinearVelocity());
  return rb->velocity_;
}

void PhysicsWorld::setBodyVelocity(Rigidbody* rb, Vector3 v) {
  Impl::Proxy* p = impl_->at(rb->slot_.index);
  if (p && p->kind == Kind::Dynamic && p->body.get() == rb && p->rigid) {
    p->rigid->setLinearVelocity(toBt(v));
    // Setting zero does not wake a sleeping body, so code may stop one every frame without keeping
    // it awake.
    if (v != Vector3{}) p->rigid->activate(true);
  }
}

void PhysicsWorld::setGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  for (int s : impl_->dynamicSlots)
    if (Impl::Proxy* p = impl_->at(s); p && p->rigid) {
      // Bodies with useGravity off stay at zero whatever the world's gravity is.
      if (!p->bodyGravity) p->rigid->setGravity(btVector3(0, 0, 0));
      p->rigid->activate(true);
    }
}

// --- Components ------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

void Collider::OnEnable() { Engine::current().system<PhysicsWorld>().add(this); }

void Collider::OnDisable() {
  // Leaving must work when there is no physics world, hence the lookup that may return null.
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->remove(this);
}

Vector3 Rigidbody::velocity() const {
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) return w->bodyVelocity(this);
  return velocity_;
}

// The value is stored as well as passed on: a body not built yet starts with it, and a rebuild
// before the next step prefers it to the running velocity.
void Rigidbody::setVelocity(Vector3 v) {
  velocity_ = v;
  velocitySet_ = true;
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->setBodyVelocity(this, v);
}

// Impulses add up until the next step: (0, 3, 0) and (0, 2, 0) on a mass of 5 give 1 unit/s
// upwards. A NaN or infinity is dropped, since it would spoil the whole sum.
void Rigidbody::AddImpulse(Vector3 impulse) {
  if (!finite(impulse)) return;
  pendingImpulse_ += impulse;
}

// Summed like impulses but spread over the step: 10 newtons on 2 kg for 0.02 s add 0.1 units/s.
void Rigidbody::AddForce(Vector3 force) {
  if (!finite(force)) return;
  pendingForce_ += force;
}

// Only the last target before a step counts; syncAll writes it to the transform.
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

namespace Physics {
void SyncTransforms() {
  if (auto* w = Engine::current().findSystem<PhysicsWorld>()) w->syncTransforms();
}

void setGravity(Vector3 g) { Engine::current().system<PhysicsWorld>().setGravity(g); }

// Without a physics world the default is reported, and asking does not require one.
Vector3 gravity() {
  auto* w = Engine::current().findSystem<PhysicsWorld>();
  return w ? w->gravity() : Vector3{0, -9.81f, 0};
}
}  // namespace Physics

}  // namespace flurry
