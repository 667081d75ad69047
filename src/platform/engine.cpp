#include "platform/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/routine_scheduler.h"
#include "platform/tween.h"

namespace flurry {

namespace {
Engine* gCurrent = nullptr;

// Game code always runs under an engine, so asking with none current is a mistake in the code
// that asked (a tool, a test or a static initialiser that made none). Making one quietly would
// leak it and hide the mistake; test builds stop at once where it happened.
[[noreturn]] void noCurrentEngine() {
#ifdef FLURRY_ENGINE_CHECKS
  std::fprintf(stderr, "Engine::current() called with no engine current: make an Engine first\n");
  std::abort();
#else
  Log::error("Engine::current() called with no engine current; stopping");
  std::exit(1);
#endif
}
}  // namespace

Engine::Engine()
    : routines_(std::make_unique<RoutineScheduler>()), tweens_(std::make_unique<TweenManager>()),
      previous_(gCurrent) {
  gCurrent = this;
  Time::deltaTime = 0;
  Time::unscaledDeltaTime = 0;
  Time::resetHolds();
  Time::time = 0;
  Time::unscaledTime = 0;
  Time::frameCount = 0;
  Time::inFixedTimeStep = false;
}

Engine::~Engine() {
  // Tear down in an order where nothing points at freed memory: routines and tweens first,
  // then every object (OnDisable / OnDestroy run as in a real unload), then the systems.
  routines_.reset();
  tweens_->clear();
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    std::vector<GameObject*> roots = (*it)->roots_;
    for (GameObject* g : roots) destroyNow(g);
  }
  scenes_.clear();
  systems_.clear();
  pendingSystems_.clear();
  systemsByType_.clear();
  gCurrent = previous_;
}

Engine& Engine::current() {
  if (!gCurrent) noCurrentEngine();
  return *gCurrent;
}

bool Engine::hasCurrent() { return gCurrent != nullptr; }

void Engine::addSystem(const std::type_info& t, std::unique_ptr<EngineSystem> s) {
  bool known = false;
  for (auto& [type, sys] : systemsByType_)
    if (*type == t) sys = s.get(), known = true;
  if (!known) systemsByType_.emplace_back(&t, s.get());
  // A system made inside another system's hook (a particle burst from a contact notice) joins
  // the list once the walk is over, so the walk never sees the list change under it.
  if (systemWalk_ > 0) {
    pendingSystems_.push_back(std::move(s));
    return;
  }
  systems_.push_back(std::move(s));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](auto& a, auto& b) { return a->order() < b->order(); });
}

void Engine::forEachSystem(const std::function<void(EngineSystem&)>& fn) {
  ++systemWalk_;
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
  if (--systemWalk_ > 0 || pendingSystems_.empty()) return;
  std::vector<std::unique_ptr<EngineSystem>> pending;
  pending.swap(pendingSystems_);
  for (auto& p : pending) systems_.push_back(std::move(p));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](auto& a, auto& b) { return a->order() < b->order(); });
}

Scene& Engine::createScene(const std::string& name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->buildIndex_ = buildIndex;
  Scene& ref = *s;
  scenes_.push_back(std::move(s));
  if (!active_) active_ = &ref;
  return ref;
}

Scene& Engine::keepScene() {
  for (auto& s : scenes_)
    if (s->keepScene_) return *s;
  auto s = std::make_unique<Scene>();
  s->name_ = "DontDestroyOnLoad";
  s->keepScene_ = true;
  Scene& ref = *s;
  scenes_.insert(scenes_.begin(), std::move(s));
  return ref;
}

void Engine::forEachObject(const std::function<void(GameObject*)>& fn) const {
  std::function<void(Transform*)> walk = [&](Transform* t) {
    fn(t->gameObject());
    for (Transform* c : t->children()) walk(c);
  };
  for (auto& s : scenes_)
    for (GameObject* g : s->roots_) walk(g->transform());
}

template <class Visit>
void Engine::walkActive(std::vector<GameObject*>& stack, Visit&& visit) const {
  stack.clear();
  for (auto& s : scenes_) {
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!g->activeInHierarchy_) continue;
      const Walk next = visit(g);
      if (next == Walk::Stop) return;
      if (next == Walk::Past) continue;
      const auto& kids = g->transform_->children_;
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
}

void Engine::forEachActiveObject(const std::function<bool(GameObject*)>& fn) const {
  std::vector<GameObject*> stack;
  walkActive(stack, [&](GameObject* g) { return !g->destroyed_ && fn(g) ? Walk::Stop : Walk::Into; });
}

void Engine::queueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back({c, c->anchor()});
}

void Engine::queueDestroy(Object* obj) {
  if (auto* g = dynamic_cast<GameObject*>(obj)) {
    if (g->destroyed_) return;
    g->destroyed_ = true;
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (c->destroyed_) return;
    c->destroyed_ = true;
    if (c->gameObject_) c->gameObject_->forgetLookups();
  }
  destroyQueue_.push_back({obj, obj->anchor()});
  listsDirty_ = true;
}

void Engine::endDeferAwake() {
  if (--awakeDeferral_ > 0) return;
  std::vector<GameObject*> objs;
  objs.swap(deferredObjects_);
  // Parents before children: the creation order of a builder or a copy already is.
  std::vector<std::shared_ptr<detail::Anchor>> anchors;
  for (GameObject* g : objs) anchors.push_back(g->anchor());
  for (size_t i = 0; i < objs.size(); ++i) {
    if (!anchors[i]->target) continue;
    GameObject* g = objs[i];
    if (g->destroyed_) continue;
    for (size_t k = 0; k < g->components_.size(); ++k) {
      Component* c = g->components_[k].get();
      if (!g->activeInHierarchy_) break;
      if (c->destroyed_ || c->awoken_) continue;
      c->bringLive();
    }
  }
}

void Engine::rebuildLists() {
  listsDirty_ = false;
  fixedList_.clear();
  updateList_.clear();
  lateList_.clear();
  // An object on its way out takes its subtree with it.
  walkActive(walkStack_, [&](GameObject* g) {
    if (g->destroyed_) return Walk::Past;
    for (auto& cp : g->components_) {
      Component* c = cp.get();
      if (!c->enabled_ || c->destroyed_ || !c->awoken_) continue;
      if (!c->noFixedUpdate_) fixedList_.push_back(c);
      if (!c->noUpdate_) updateList_.push_back(c);
      if (!c->noLateUpdate_) lateList_.push_back(c);
    }
    return Walk::Into;
  });
}

void Engine::runStarts() {
  // Starts may create components that need their own Start in this same pass.
  while (!startQueue_.empty()) {
    auto q = std::move(startQueue_);
    startQueue_.clear();
    // Freed before its first frame (its scene was unloaded): nothing to start.
    std::erase_if(q, [](const auto& e) { return !e.second->target; });
    std::sort(q.begin(), q.end(), [](const auto& a, const auto& b) { return a.first->order_ < b.first->order_; });
    for (auto& [c, anchor] : q) {
      if (!anchor->target) continue;
      c->startQueued_ = false;
      if (c->started_ || c->destroyed_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again when it comes back
      c->started_ = true;
      c->Start();
    }
  }
}

namespace {
template <class F>
void callEach(const std::vector<Component*>& list, F&& f) {
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->isActiveAndEnabled() && c->started()) f(c);
  }
}
}  // namespace

void Engine::runFixedStep(float dt) {
  Time::inFixedTimeStep = true;
  Time::deltaTime = dt;
  runStarts();
  if (listsDirty_) rebuildLists();
  callEach(fixedList_, [](Component* c) { c->FixedUpdate(); });
  forEachSystem([&](EngineSystem& s) { s.afterFixedUpdate(dt); });
  Time::inFixedTimeStep = false;
}

void Engine::frame(float unscaledDt) {
  if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;  // NaN and negatives count as no time
  float dt = std::min(unscaledDt, Time::maximumDeltaTime);
  float scale = Time::timeScale >= 0.0f ? Time::timeScale : 0.0f;
  float scaled = dt * scale;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += dt;
  ++Time::frameCount;

  // 1. Physics steps: as many as fit in the scaled time up to the end of this frame.
  const double frameTime = Time::time + scaled;
  const float fixedDt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
  int steps = 0;
  while (fixedTime_ + fixedDt <= frameTime + 1e-9) {
    if (++steps > 16) {  // never spiral after a long stall
      fixedTime_ = frameTime;
      break;
    }
    fixedTime_ += fixedDt;
    Time::time = fixedTime_;
    runFixedStep(fixedDt);
  }
  Time::time = frameTime;
  Time::deltaTime = scaled;

  // 2-6.
  forEachSystem([&](EngineSystem& s) { s.beforeUpdate(scaled); });
  runStarts();
  if (listsDirty_) rebuildLists();
  callEach(updateList_, [](Component* c) { c->Update(); });
  routines_->tick();
  tweens_->tick(scaled, dt);
  if (listsDirty_) rebuildLists();
  callEach(lateList_, [](Component* c) { c->LateUpdate(); });
  forEachSystem([&](EngineSystem& s) { s.afterLateUpdate(scaled); });

  // 7.
  flushDestroys();
  flushSceneLoads();
}

void Engine::runFor(double seconds, float dt) {
  double end = Time::unscaledTime + seconds - 1e-9;
  while (Time::unscaledTime < end) frame(dt);
}

void Engine::sendApplicationPause(bool paused) {
  std::vector<std::pair<std::shared_ptr<detail::Anchor>, Component*>> all;
  forEachObject([&](GameObject* g) {
    for (auto& c : g->components_)
      if (!c->destroyed_ && c->awoken_) all.emplace_back(c->anchor(), c.get());
  });
  for (auto& [a, c] : all)
    if (a->target) c->OnApplicationPause(paused);
}

void Engine::destroyComponentNow(Component* c) {
  GameObject* g = c->gameObject_;
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->OnDisable();
  }
  if (c->awoken_ && !c->destroyedNotified_) {
    c->destroyedNotified_ = true;
    c->OnDestroy();
  }
  if (c->routineCount_ > 0) routines_->stopAll(c);
  tweens_->killTarget(c);
  c->releaseAnchor();
  auto& v = g->components_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
  if (it != v.end()) v.erase(it);
  g->forgetLookups();
}

void Engine::destroyNow(GameObject* root) {
  // Children first for the notices' sake? The engine the game assumes sends OnDisable /
  // OnDestroy parent first; keep that order.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.push_back(g);
    for (Transform* c : g->transform_->children_) collect(c->gameObject());
  };
  collect(root);
  for (GameObject* g : subtree) {
    g->destroyed_ = true;
    for (auto& cp : g->components_) {
      Component* c = cp.get();
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* g : subtree) {
    for (auto& cp : g->components_) {
      Component* c = cp.get();
      if (c->awoken_ && c != g->transform_ && !c->destroyedNotified_) {
        c->destroyedNotified_ = true;
        c->OnDestroy();
      }
      if (routines_ && c->routineCount_ > 0) routines_->stopAll(c);
      if (tweens_) tweens_->killTarget(c);
    }
    if (tweens_) tweens_->killTarget(g);
    forEachSystem([&](EngineSystem& s) { s.onDestroyObject(g); });
  }
  // Unlink the root from its parent or scene, then free the subtree.
  Scene* scene = root->scene_;
  if (Transform* p = root->transform_->parent_) {
    auto& v = p->children_;
    v.erase(std::remove(v.begin(), v.end(), root->transform_), v.end());
  } else if (scene) {
    auto& v = scene->roots_;
    v.erase(std::remove(v.begin(), v.end(), root), v.end());
  }
  for (GameObject* g : subtree) {
    for (auto& cp : g->components_) cp->releaseAnchor();
    g->releaseAnchor();
  }
  if (scene) {
    auto& objs = scene->objects_;
    // Free in reverse so children go before parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
      auto f = std::find_if(objs.begin(), objs.end(), [&](auto& p) { return p.get() == *it; });
      if (f != objs.end()) objs.erase(f);
    }
  }
  listsDirty_ = true;
}

void Engine::flushDestroys() {
  if (destroyQueue_.empty()) {
    routines_->collect();
    return;
  }
  while (!destroyQueue_.empty()) {
    auto q = std::move(destroyQueue_);
    destroyQueue_.clear();
    // A queued object may have been freed since (an earlier subtree, an unloaded scene): go by
    // the anchors taken when it was queued.
    for (auto& [o, anchor] : q) {
      if (!anchor->target) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        destroyNow(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        destroyComponentNow(c);
      }
    }
  }
  routines_->collect();
  listsDirty_ = true;
}

}  // namespace flurry
