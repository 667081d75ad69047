#pragma once
// The frame loop. One engine is current at a time; tests make their own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene.h"

namespace flurry {

class Component;
class GameObject;
class Object;
class RoutineScheduler;
class TweenManager;
namespace detail {
struct Anchor;
}

/// A piece of the engine that runs beside the components (physics, navigation, audio...).
/// Hooks run in ascending `order()` among systems.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  /// After every component's FixedUpdate, once per physics step (physics steps here).
  virtual void afterFixedUpdate(float dt) {}
  /// Before Update, once per frame with the scaled delta (navigation agents move here).
  virtual void beforeUpdate(float dt) {}
  /// After LateUpdate, once per frame (cameras, audio, drawing data).
  virtual void afterLateUpdate(float dt) {}
  /// Right before an object is freed (its components are still there).
  virtual void onDestroyObject(GameObject* go) {}
  /// After a scene load completed.
  virtual void onSceneLoaded(Scene& scene, LoadSceneMode mode) {}
};

class Engine {
 public:
  /// Makes this engine current; the previous one comes back when this one is destroyed.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine. Asking with none current is a programming error: a test build
  /// aborts with a message, any other logs one error line and exits with status 1.
  static Engine& current();
  /// Whether an engine is current (code that may run outside one asks this first).
  static bool hasCurrent();

  /// Runs one frame of `unscaledDt` seconds (clamped to Time::maximumDeltaTime).
  void frame(float unscaledDt);
  /// Runs frames of `dt` until `seconds` of unscaled time have passed.
  void runFor(double seconds, float dt = 1.0f / 60.0f);

  /// The system of type S, created on first use.
  template <class S>
  S& system() {
    if (S* s = findSystem<S>()) return *s;
    auto owned = std::make_unique<S>();
    S& ref = *owned;
    addSystem(typeid(S), std::move(owned));
    return ref;
  }
  /// The system of type S when it exists, else null.
  template <class S>
  S* findSystem() const {
    // Asked many times a frame (every physics query asks for the world): a handful of systems,
    // matched by the address of their type first, by name only when that misses.
    const std::type_info& t = typeid(S);
    for (const auto& [type, sys] : systemsByType_)
      if (type == &t) return static_cast<S*>(sys);
    for (const auto& [type, sys] : systemsByType_)
      if (*type == t) return static_cast<S*>(sys);
    return nullptr;
  }

  RoutineScheduler& routines() { return *routines_; }
  TweenManager& tweens() { return *tweens_; }

  /// Every loaded scene, the hidden one of kept objects first.
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  /// Visits every object of every loaded scene in scene order, parents before children.
  void forEachObject(const std::function<void(GameObject*)>& fn) const;
  /// The same walk over the objects active in the hierarchy only (an inactive object's subtree
  /// is skipped whole, one destroyed this frame is passed over); stops once `fn` returns true.
  void forEachActiveObject(const std::function<bool(GameObject*)>& fn) const;

  /// Frees everything destroyed so far (the end-of-frame step, callable from tests).
  void flushDestroys();
  /// Performs the scene loads asked for so far (the end-of-frame step, callable from tests).
  void flushSceneLoads();
  /// A scene load is asked for: this frame ends with it (a long step, a stall of the frame rate).
  bool sceneLoadPending() const { return !loadRequests_.empty(); }
  /// Sends the app paused / resumed notice to every live component.
  void sendApplicationPause(bool paused);

  // Used by the object model.
  void noteStructureChanged() { listsDirty_ = true; }
  void queueStart(Component* c);
  void queueDestroy(Object* obj);
  bool deferringAwake() const { return awakeDeferral_ > 0; }
  void beginDeferAwake() { ++awakeDeferral_; }
  /// Ends a deferral; the outermost one wakes the objects created meanwhile.
  void endDeferAwake();
  void noteCreatedDuringDeferral(GameObject* go) { deferredObjects_.push_back(go); }
  Scene& keepScene();
  Scene* activeScene() const { return active_; }
  std::uint64_t nextOrder() { return ++orderCounter_; }

  // Used by SceneManager.
  struct LoadRequest {
    std::string name;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
  };
  void requestLoad(LoadRequest r) { loadRequests_.push_back(std::move(r)); }
  void setActiveScene(Scene* s) { active_ = s; }
  std::vector<std::function<void(Scene&, LoadSceneMode)>>& loadedListeners() { return loadedListeners_; }
  /// Moves a root object and its subtree into another scene.
  void moveToScene(GameObject* root, Scene& to);
  /// Hands the objects of a subtree to another scene without touching its root list (the
  /// subtree's place in the hierarchy is the caller's business).
  void moveOwnership(GameObject* root, Scene& to);
  /// Creates an empty scene directly (tests; the loader uses builders).
  Scene& createScene(const std::string& name, int buildIndex = -1);

 private:
  void addSystem(const std::type_info& t, std::unique_ptr<EngineSystem> s);
  /// Runs `fn` on every system in order; systems made meanwhile join afterwards.
  void forEachSystem(const std::function<void(EngineSystem&)>& fn);
  void rebuildLists();
  // Depth first over every scene, parents before children in sibling order, skipping inactive
  // subtrees; `visit(object)` answers whether to go into its children (a Walk), or to stop.
  enum class Walk { Into, Past, Stop };
  template <class Visit>
  void walkActive(std::vector<GameObject*>& stack, Visit&& visit) const;
  void runStarts();
  void runFixedStep(float dt);
  void destroyNow(GameObject* go);
  void destroyComponentNow(Component* c);
  void loadNow(const LoadRequest& r);

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::unique_ptr<EngineSystem>> pendingSystems_;
  int systemWalk_ = 0;
  std::vector<std::pair<const std::type_info*, EngineSystem*>> systemsByType_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;

  bool listsDirty_ = true;
  std::vector<GameObject*> walkStack_;  // rebuildLists' own, kept to spare the allocation
  std::vector<Component*> fixedList_, updateList_, lateList_;
  std::vector<std::pair<Component*, std::shared_ptr<detail::Anchor>>> startQueue_;  // anchored, as above
  // Each queued object with its anchor, taken when it was queued: a scene unloaded before the
  // flush frees the object, and only the anchor can tell.
  std::vector<std::pair<Object*, std::shared_ptr<detail::Anchor>>> destroyQueue_;
  std::vector<LoadRequest> loadRequests_;
  std::vector<std::function<void(Scene&, LoadSceneMode)>> loadedListeners_;
  int awakeDeferral_ = 0;
  std::vector<GameObject*> deferredObjects_;
  double fixedTime_ = 0;  // scaled time the physics steps have reached
  std::uint64_t orderCounter_ = 0;
  Engine* previous_ = nullptr;
};

}  // namespace flurry
