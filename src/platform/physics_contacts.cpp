// Contacts: which pairs touch after each step, the diff with the step before, and the notices
// sent for it (rules in platform/physics.h). Pairs come from Bullet's manifolds for the solids
// and from the exact overlap tests for the movers against the body-less triggers.
#include "platform/physics_bullet_internal.h"

namespace flurry {

namespace detail {

void diffContacts(const std::vector<ContactPair>& before, const std::vector<ContactPair>& now,
                  std::vector<ContactChange>& out) {
  out.clear();
  size_t i = 0, j = 0;
  while (i < now.size() || j < before.size()) {
    if (j == before.size() || (i < now.size() && now[i] < before[j])) {
      out.push_back({&now[i++], ContactPhase::Enter});
    } else if (i == now.size() || before[j] < now[i]) {
      out.push_back({&before[j++], ContactPhase::Exit});
    } else {
      const ContactPair& a = now[i++];
      const ContactPair& b = before[j++];
      const bool same = a.incarnation[0] == b.incarnation[0] && a.incarnation[1] == b.incarnation[1];
      // A side that came back since makes a fresh contact.
      out.push_back({&a, same ? ContactPhase::Stay : ContactPhase::Enter});
    }
  }
}

}  // namespace detail

using namespace bullet;
using detail::ContactPhase;

namespace {

std::uint8_t noticeBit(bool trigger, ContactPhase phase) {
  switch (phase) {
    case ContactPhase::Enter: return trigger ? Component::kTriggerEnterBit : Component::kCollisionEnterBit;
    case ContactPhase::Stay: return trigger ? Component::kTriggerStayBit : Component::kCollisionStayBit;
    case ContactPhase::Exit: break;
  }
  return trigger ? Component::kTriggerExitBit : Component::kCollisionExitBit;
}

}  // namespace

void PhysicsWorld::Impl::addPair(Proxy* a, Proxy* b, Vector3 point, Vector3 nb) {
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

void PhysicsWorld::Impl::harvest() {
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

Vector3 PhysicsWorld::Impl::velocityOf(const Proxy& p) const {
  return p.rigid ? fromBt(p.rigid->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::Impl::deliver(const Pair& pr, ContactPhase phase) {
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
            case ContactPhase::Enter: c->OnTriggerEnter(otherCol); break;
            case ContactPhase::Stay: c->OnTriggerStay(otherCol); break;
            case ContactPhase::Exit: c->OnTriggerExit(otherCol); break;
          }
        } else {
          switch (phase) {
            case ContactPhase::Enter: c->OnCollisionEnter(col); break;
            case ContactPhase::Stay: c->OnCollisionStay(col); break;
            case ContactPhase::Exit: c->OnCollisionExit(col); break;
          }
        }
      }
    }
  }
}

void PhysicsWorld::Impl::notify() {
  // Notices may add or remove colliders but never run a step, so the lists stay put while the
  // changes point into them; the two are swapped rather than copied afterwards to keep their
  // storage from step to step. A side that left the world (disabled, deactivated, destroyed)
  // hears nothing more, an Exit included: deliver() asks at each notice.
  detail::diffContacts(previous, current, changes);
  for (const detail::ContactChange& ch : changes) deliver(*ch.pair, ch.phase);
  std::swap(previous, current);
}

}  // namespace flurry
