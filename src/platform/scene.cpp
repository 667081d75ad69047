/*
 * Keeps a registry of scene builders and turns load and unload calls into requests on the engine.
 * They are carried out when flushSceneLoads drains the queue through loadNow, so a true result
 * means the request was accepted, not that the scene is there. loadNow tears down what has to go,
 * runs the builder with the new scene active, then notifies the systems and after them the
 * listeners. The keep scene outlives single loads, and lookups by name or index pass over the
 * scene named DontDestroyOnLoad.
 */
#include "platform/scene.h"

#include <algorithm>
#include <map>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/routine_scheduler.h"

namespace flurry {

namespace {
struct Registry {
  std::map<std::string, SceneBuilder> builders;
  std::vector<std::string> buildList;
};
Registry& registry() {
  // Built on the first call, so registration works even from static initialisers that run before
  // this file's own.
  static Registry r;
  return r;
}
}  // namespace

namespace SceneManager {

void registerScene(const std::string& name, SceneBuilder builder) { registry().builders[name] = std::move(builder); }
bool hasScene(const std::string& name) { return registry().builders.count(name) > 0; }
void setBuildList(std::vector<std::string> names) { registry().buildList = std::move(names); }
const std::vector<std::string>& buildList() { return registry().buildList; }
int sceneCountInBuildSettings() { return int(registry().buildList.size()); }

bool LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!hasScene(name)) {
    Log::error("LoadScene: no scene named '" + name + "'");
    return false;
  }
  // Stays -1 for a scene outside the build list. A name listed twice gets its last position: in A,
  // B, A, loading A gives 2.
  int index = -1;
  auto& list = registry().buildList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) index = int(i);
  Engine::current().requestLoad({name, index, mode, false});
  return true;
}

bool LoadScene(int buildIndex, LoadSceneMode mode) {
  auto& list = registry().buildList;
  if (buildIndex < 0 || buildIndex >= int(list.size())) {
    Log::error("LoadScene: build index " + std::to_string(buildIndex) + " is outside the build list of " +
               std::to_string(list.size()));
    return false;
  }
  if (!hasScene(list[size_t(buildIndex)])) {
    Log::error("LoadScene: build index " + std::to_string(buildIndex) + " names '" + list[size_t(buildIndex)] +
               "', which has no builder");
    return false;
  }
  Engine::current().requestLoad({list[size_t(buildIndex)], buildIndex, mode, false});
  return true;
}

bool UnloadScene(const std::string& name) {
  // Only scenes that already exist are found, so a load still waiting in the queue cannot be
  // unloaded by name.
  if (!GetSceneByName(name)) return false;
  Engine::current().requestLoad({name, -1, LoadSceneMode::Additive, true});
  return true;
}

Scene* GetActiveScene() { return Engine::current().activeScene(); }

bool SetActiveScene(Scene* s) {
  if (!s || !s->isLoaded()) return false;
  Engine::current().setActiveScene(s);
  return true;
}

int sceneCount() {
  int n = 0;
  for (auto& s : Engine::current().scenes())
    if (s->name() != "DontDestroyOnLoad") ++n;
  return n;
}

Scene* GetSceneAt(int i) {
  int k = 0;
  for (auto& s : Engine::current().scenes()) {
    if (s->name() == "DontDestroyOnLoad") continue;
    // Counts the same scenes as sceneCount: with A, DontDestroyOnLoad and B in the list, index 1
    // gives B and index 2 gives null.
    if (k++ == i) return s.get();
  }
  return nullptr;
}

Scene* GetSceneByName(const std::string& name) {
  for (auto& s : Engine::current().scenes())
    if (s->name() == name && s->name() != "DontDestroyOnLoad") return s.get();
  return nullptr;
}

void DontDestroyOnLoad(GameObject* root) {
  if (!root) return;
  if (root->transform()->parent()) {
    Log::error("DontDestroyOnLoad works on root objects only; '" + root->name + "' has a parent");
    return;
  }
  Scene& keep = Engine::current().keepScene();
  if (root->scene() == &keep) return;
  // Move ownership by reparenting through the transform's scene move.
  Engine::current().moveToScene(root, keep);
}

void addLoadedListener(std::function<void(Scene&, LoadSceneMode)> fn) {
  Engine::current().loadedListeners().push_back(std::move(fn));
}

}  // namespace SceneManager

// ---- the engine's side of loading -------------------------------------------------------------

void Engine::moveToScene(GameObject* root, Scene& to) {
  Scene* from = root->scene_;
  if (from == &to) return;
  auto& roots = from->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  to.roots_.push_back(root);
  // Comes last because it changes root->scene_, which the steps above need to find the old root
  // list.
  moveOwnership(root, to);
}

void Engine::moveOwnership(GameObject* root, Scene& to) {
  Scene* from = root->scene_;
  if (from == &to) return;
  // The whole subtree is gathered before anything moves. The owning pointers then change lists
  // while the objects stay at their addresses, so raw pointers to them remain valid.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.push_back(g);
    for (Transform* c : g->transform_->children_) collect(c->gameObject());
  };
  collect(root);
  for (GameObject* g : subtree) {
    auto& objs = from->objects_;
    auto it = std::find_if(objs.begin(), objs.end(), [&](auto& p) { return p.get() == g; });
    if (it != objs.end()) {
      to.objects_.push_back(std::move(*it));
      objs.erase(it);
    }
    g->scene_ = &to;
  }
  listsDirty_ = true;
}

void Engine::flushSceneLoads() {
  while (!loadRequests_.empty()) {
    std::vector<LoadRequest> q;
    // Builders and listeners may request more loads while this batch runs. Those land in the
    // emptied queue and are handled by the next round of the outer loop, without disturbing the
    // vector being walked.
    q.swap(loadRequests_);
    for (auto& r : q) loadNow(r);
  }
}

void Engine::loadNow(const LoadRequest& r) {
  if (r.unload) {
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
      Scene* s = it->get();
      if (s->name_ != r.name || s->keepScene_) continue;
      // A copy, so the walk does not depend on what destroying an object does to roots_.
      std::vector<GameObject*> roots = s->roots_;
      for (GameObject* g : roots) destroyNow(g);
      bool wasActive = active_ == s;
      scenes_.erase(it);
      // The first remaining scene that is not the keep scene takes over: unloading active B from
      // A, B, C makes A active. With none left, active_ stays null.
      if (wasActive) {
        active_ = nullptr;
        for (auto& o : scenes_)
          if (!o->keepScene_) {
            active_ = o.get();
            break;
          }
      }
      break;
    }
    routines_->collect();
    return;
  }
  if (r.mode == LoadSceneMode::Single) {
    // Everything not kept goes, as in a real unload (OnDisable, OnDestroy, handles null).
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (!s->keepScene_) old.push_back(s.get());
    // Objects are destroyed before any scene is erased, so their teardown still finds every old
    // scene in place.
    for (Scene* s : old) {
      std::vector<GameObject*> roots = s->roots_;
      for (GameObject* g : roots) destroyNow(g);
    }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [](auto& s) { return !s->keepScene_; }),
                  scenes_.end());
    active_ = nullptr;
    routines_->collect();
  }
  Scene& scene = createScene(r.name, r.buildIndex);
  if (r.mode == LoadSceneMode::Single) active_ = &scene;
  // Objects the builder creates without a parent go into the scene being built.
  Scene* previousActive = active_;
  // Lasts only while the builder runs for an additive load: adding B to active A makes B active
  // here, and A is put back below. For a single load the new scene stays active.
  active_ = &scene;
  beginDeferAwake();
  auto& builders = registry().builders;
  auto it = builders.find(r.name);
  // A name without a usable builder still yields a scene, just an empty one.
  if (it != builders.end() && it->second) it->second(scene);
  active_ = r.mode == LoadSceneMode::Single ? &scene : previousActive;
  // Runs after active_ is settled, so whatever the deferral held back sees the final active scene.
  endDeferAwake();
  listsDirty_ = true;
  forEachSystem([&](EngineSystem& s) { s.onSceneLoaded(scene, r.mode); });
  // Iterating a copy lets a listener register another without breaking this loop; the newcomer is
  // first called on the next load.
  auto listeners = loadedListeners_;
  for (auto& fn : listeners) fn(scene, r.mode);
}

}  // namespace flurry
