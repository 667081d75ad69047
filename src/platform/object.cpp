/*
 * Runs the life of game objects and their components: creation in a scene, waking, switching on
 * and off, lookup, destruction and copying. Each object has an anchor whose target is cleared when
 * the object dies, and copying uses the anchors to redirect handles. Attaching, enabling and
 * activating lead to bringLive, which sends Awake once and OnEnable at each switch to live, then
 * queues the start. The current Engine is told of structure changes, can hold back Awake, and
 * takes the destroy requests.
 */
#include "platform/object.h"

#include <algorithm>
#include <map>

#include "platform/log.h"
#include "platform/routine_scheduler.h"

namespace flurry {

// ---- Object --------------------------------------------------------------------------------

Object::Object() : anchor_(std::make_shared<detail::Anchor>()) { anchor_->target = this; }
// A copy needs an anchor of its own: with a shared one, the death of either object would clear the
// target for both.
Object::Object(const Object& other) : name(other.name), anchor_(std::make_shared<detail::Anchor>()) {
  anchor_->target = this;
}
Object::~Object() { anchor_->target = nullptr; }

// ---- Component -----------------------------------------------------------------------------

Component::Component(const Component& other) : Object(other), cloner_(other.cloner_), enabled_(other.enabled_) {}
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag : none;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

// The base body runs only where a subclass has no override or calls up to it. It records that
// there is nothing to run and asks for new frame lists; Update and LateUpdate do the same.
void Component::FixedUpdate() {
  noFixedUpdate_ = true;
  if (Engine::hasCurrent()) Engine::current().noteStructureChanged();
}
void Component::Update() {
  noUpdate_ = true;
  if (Engine::hasCurrent()) Engine::current().noteStructureChanged();
}
void Component::LateUpdate() {
  noLateUpdate_ = true;
  if (Engine::hasCurrent()) Engine::current().noteStructureChanged();
}

void Component::OnTriggerEnter(Collider*) { noNotice_ |= kTriggerEnterBit; }
void Component::OnTriggerStay(Collider*) { noNotice_ |= kTriggerStayBit; }
void Component::OnTriggerExit(Collider*) { noNotice_ |= kTriggerExitBit; }
void Component::OnCollisionEnter(const Collision&) { noNotice_ |= kCollisionEnterBit; }
void Component::OnCollisionStay(const Collision&) { noNotice_ |= kCollisionStayBit; }
void Component::OnCollisionExit(const Collision&) { noNotice_ |= kCollisionExitBit; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Engine& e = Engine::current();
  if (on) e.noteStructureChanged();
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
  if (on) {
    bringLive();
  } else if (enabledNotified_) {
    // Cleared before the callback, so an OnDisable that also deactivates the object does not get a
    // second notice from refreshActivity.
    enabledNotified_ = false;
    OnDisable();
    // A disabled component keeps its routines, as the engine the game assumes does; only
    // deactivating the object stops them.
  }
}

// Callers check that the object is active first. A disabled component still gets Awake here, but
// OnEnable and the queued start wait until it is enabled. While Awake is deferred, a component not
// yet awoken is left untouched for a later call.
void Component::bringLive() {
  Engine& e = Engine::current();
  if (!awoken_) {
    if (e.deferringAwake()) return;
    // Set before the call, so code in Awake that leads back here cannot run it twice.
    awoken_ = true;
    Awake();
  }
  // Checked afresh because Awake may have disabled or destroyed the component, or switched its
  // object off.
  if (enabled_ && !enabledNotified_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy()) {
    enabledNotified_ = true;
    OnEnable();
    if (!started_) e.queueStart(this);
  }
}

RoutineHandle Component::startRoutine(Routine r) {
  if (!r.valid()) return {};
  // A disabled component may still start routines; an inactive or destroyed one may not.
  if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) {
    Log::error("startRoutine on inactive object '" + (gameObject_ ? gameObject_->name : name) + "': not started");
    return {};
  }
  return Engine::current().routines().start(this, std::move(r));
}

void Component::stopRoutine(RoutineHandle h) {
  if (h) Engine::current().routines().stop(this, h);
}

void Component::stopAllRoutines() {
  if (routineCount_ > 0) Engine::current().routines().stopAll(this);
}

namespace {
// Both parameters are taken by value, so the coroutine keeps its own copies after invoke has
// returned.
Routine invokeRoutine(float delay, std::function<void()> fn) {
  co_await seconds(delay);
  fn();
}
}  // namespace

RoutineHandle Component::invoke(float delay, std::function<void()> fn) {
  return startRoutine(invokeRoutine(delay, std::move(fn)));
}

// ---- GameObject ----------------------------------------------------------------------------

GameObject::~GameObject() = default;

GameObject* GameObject::create(const std::string& name, Transform* parent) {
  Engine& e = Engine::current();
  // A parent decides the scene; without one the active scene is used, and if there is none a new
  // scene is made.
  Scene* scene = parent ? parent->gameObject()->scene() : e.activeScene();
  if (!scene) scene = &e.createScene("Untitled");
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name = name;
  go->scene_ = scene;
  scene->objects_.push_back(std::move(owned));
  auto t = std::unique_ptr<Transform>(new Transform());
  go->transform_ = t.get();
  t->gameObject_ = go;
  t->name = name;
  // Marked as already awoken and started, with no frame methods, because a transform does not go
  // through bringLive.
  t->awoken_ = true;
  t->started_ = true;
  t->noFixedUpdate_ = t->noUpdate_ = t->noLateUpdate_ = true;
  go->components_.push_back(std::move(t));
  if (parent) {
    parent->children_.push_back(go->transform_);
    go->transform_->parent_ = parent;
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    scene->roots_.push_back(go);
  }
  if (e.deferringAwake()) e.noteCreatedDuringDeferral(go);
  e.noteStructureChanged();
  return go;
}

// The finds only ever answer with active objects, so they leave hidden subtrees unwalked.
static void forEachLoadedObject(const std::function<bool(GameObject*)>& fn) {
  Engine::current().forEachActiveObject(fn);
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  forEachLoadedObject([&](GameObject* g) {
    if (g->activeInHierarchy_ && !g->destroyed_ && g->name == name) {
      found = g;
      return true;
    }
    return false;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  forEachLoadedObject([&](GameObject* g) {
    if (g->activeInHierarchy_ && !g->destroyed_ && g->tag == tag) {
      found = g;
      return true;
    }
    return false;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  forEachLoadedObject([&](GameObject* g) {
    if (g->activeInHierarchy_ && !g->destroyed_ && g->tag == tag) out.push_back(g);
    return false;
  });
  return out;
}

// Destroyed components can still sit in the list, so they are left out. The result is a separate
// list, which stays valid to loop over while components are attached.
std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  for (auto& c : components_)
    if (!c->destroyed_) out.push_back(c.get());
  return out;
}

void GameObject::attach(std::unique_ptr<Component> owned) {
  Engine& e = Engine::current();
  Component* c = owned.get();
  c->gameObject_ = this;
  c->name = name;
  c->order_ = e.nextOrder();
  components_.push_back(std::move(owned));
  forgetLookups();
  e.noteStructureChanged();
  // On an inactive object the component waits for refreshActivity to wake it.
  if (!activeInHierarchy_ || e.deferringAwake()) {
    if (e.deferringAwake()) e.noteCreatedDuringDeferral(this);
    return;
  }
  c->bringLive();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // The frame lists skip what is switched off, so only switching on asks for new lists.
  if (on) Engine::current().noteStructureChanged();
  refreshActivity();
}

// Works out the effective state from the object's own flag and its parent's state; a root counts
// as having an active parent. Switching on a child of an inactive parent therefore changes only
// its own flag and sends nothing.
void GameObject::refreshActivity() {
  bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
  bool on = activeSelf_;
  bool nowActive = on && parentActive;
  if (nowActive == activeInHierarchy_) return;
  // Walk the subtree: update activeInHierarchy, then send the notices.
  std::vector<GameObject*> changed;
  // Stops at an object whose state does not change, as nothing below it can change either. If A is
  // switched off, with child B on and grandchild C off by its own flag, only A and B are listed.
  // All flags are set before the first notice, so callbacks see the final state of the subtree.
  std::function<void(GameObject*, bool)> walk = [&](GameObject* g, bool active) {
    bool a = active && g->activeSelf_;
    if (a == g->activeInHierarchy_) return;
    g->activeInHierarchy_ = a;
    changed.push_back(g);
    for (Transform* ch : g->transform_->children()) walk(ch->gameObject(), a);
  };
  walk(this, parentActive);
  for (GameObject* g : changed) {
    for (auto& cp : g->components_) {
      Component* c = cp.get();
      if (c->destroyed_ || c == g->transform_) continue;
      if (nowActive) {
        // An earlier callback may have switched this object off again; its remaining components
        // must then not be woken.
        if (!g->activeInHierarchy_) break;
        c->bringLive();
      } else {
        if (c->enabledNotified_) {
          c->enabledNotified_ = false;
          c->OnDisable();
        }
        // Done even for components that got no OnDisable, since a disabled component may have
        // routines running.
        c->stopAllRoutines();
      }
    }
  }
}

// ---- Destroy / Instantiate -----------------------------------------------------------------

void Destroy(Object* obj) {
  if (!obj || !obj->alive()) return;
  // The object keeps a raw pointer to its transform, and the tree links run through it, so it
  // cannot go alone.
  if (dynamic_cast<Transform*>(obj)) {
    Log::error("Destroy on a transform: destroy its object instead");
    return;
  }
  Engine::current().queueDestroy(obj);
}

namespace detail {
namespace {
struct RemapContext {
  std::map<Anchor*, std::shared_ptr<Anchor>> map;  // template object → its copy
  std::vector<std::shared_ptr<Anchor>*> pending;   // handles whose target was not copied yet
};
RemapContext* gRemap = nullptr;
}  // namespace

// Points a freshly copied handle at the copy of its target. Outside an Instantiate, or for an
// empty handle, it does nothing.
void remapCopiedRef(std::shared_ptr<Anchor>& slot) {
  if (!gRemap || !slot) return;
  auto it = gRemap->map.find(slot.get());
  if (it != gRemap->map.end()) {
    slot = it->second;
  } else {
    // The address is used after all components are copied, so the handle must stay where it is
    // until then.
    gRemap->pending.push_back(&slot);
  }
}
}  // namespace detail

namespace {
// Copies the objects and transforms without other components. Each parent is added to pairs before
// its children, an order Instantiate relies on when it sets the active flags.
GameObject* copyTree(const GameObject* src, Transform* parent, detail::RemapContext& ctx,
                     std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  GameObject* dst = GameObject::create(src->name, parent);
  dst->tag = src->tag;
  dst->layer = src->layer;
  Transform* st = src->transform();
  Transform* dt = dst->transform();
  dt->localPosition = st->localPosition;
  dt->localRotation = st->localRotation;
  dt->localScale = st->localScale;
  ctx.map[src->anchor().get()] = dst->anchor();
  ctx.map[st->anchor().get()] = dt->anchor();
  pairs.emplace_back(src, dst);
  for (Transform* ch : st->children()) copyTree(ch->gameObject(), dt, ctx, pairs);
  return dst;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->alive()) {
    Log::error("Instantiate of a destroyed or missing template");
    return nullptr;
  }
  Engine& e = Engine::current();
  // Awake is held back until handles and active flags are final; otherwise a component could wake
  // while still pointing into the template.
  e.beginDeferAwake();
  detail::RemapContext ctx;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  GameObject* root = copyTree(original, parent, ctx, pairs);
  // Components second, so handles between objects of the tree find their copies.
  detail::gRemap = &ctx;
  detail::gRemapActive = true;
  std::vector<std::pair<Component*, Component*>> compPairs;
  for (auto& [src, dst] : pairs) {
    for (Component* c : src->components()) {
      if (dynamic_cast<Transform*>(c)) continue;
      if (!c->cloner_) {
        Log::error("Instantiate: component on '" + src->name + "' cannot be copied; left out");
        continue;
      }
      std::unique_ptr<Component> copy = c->cloner_(*c);
      compPairs.emplace_back(c, copy.get());
      // Entered only after cloning, so a handle to the component itself or to a later one is not
      // found yet and goes to pending.
      ctx.map[c->anchor().get()] = copy->anchor();
      dst->attach(std::move(copy));
    }
  }
  detail::gRemapActive = false;
  detail::gRemap = nullptr;
  // If A holds a handle to B and B was copied second, A's handle is redirected here. Handles to
  // objects outside the template have no entry and keep their original target.
  for (auto* slot : ctx.pending) {
    auto it = ctx.map.find(slot->get());
    if (it != ctx.map.end()) *slot = it->second;
  }
  // Active flags last, so the copy wakes with the template's shape.
  for (auto& [src, dst] : pairs) {
    if (!src->activeSelf()) {
      dst->activeSelf_ = false;
    }
  }
  // Parents come first, so each parent's state is already final. Under a parent switched off in
  // the template, a child whose own flag is on still ends up inactive.
  for (auto& [src, dst] : pairs) {
    Transform* p = dst->transform()->parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    dst->activeInHierarchy_ = parentActive && dst->activeSelf_;
  }
  e.endDeferAwake();
  return root;
}

// Position and rotation replace the template's, while the scale stays as copied; a failed copy
// returns null.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* go = Instantiate(original, parent);
  if (go) {
    go->transform()->setPosition(position);
    go->transform()->setRotation(rotation);
  }
  return go;
}

}  // namespace flurry
