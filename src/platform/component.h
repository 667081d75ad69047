#pragma once
// The base of every game component. The lifecycle rules are written down in platform/object.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ref.h"

namespace flurry {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class Hasher;

/// Identifies a started routine; stopRoutine with a stale handle does nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Component : public Object {
 public:
  ~Component() override;

  /// The object this component sits on; never null while the component is alive.
  GameObject* gameObject() const { return gameObject_; }
  /// The object's transform.
  Transform* transform() const;
  /// The object's tag.
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }

  /// The component's own switch; a disabled component gets no Update / FixedUpdate / LateUpdate.
  bool enabled() const { return enabled_; }
  /// Switches the component, calling OnEnable / OnDisable when that changes its live state.
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// True once Start has run.
  bool started() const { return started_; }

  // Lifecycle, called by the engine (order and timing: platform/object.h).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// App focus notices from the platform (a phone sends these around a full-screen ad).
  virtual void OnApplicationPause(bool paused) {}

  // Contact notices, sent by the physics world to every component of both objects. The base
  // versions do nothing but note that the component does not implement them, so the physics
  // world stops sending that kind to it (a tile under a racer hears every step otherwise).
  virtual void OnTriggerEnter(Collider* other);
  virtual void OnTriggerStay(Collider* other);
  virtual void OnTriggerExit(Collider* other);
  virtual void OnCollisionEnter(const Collision& c);
  virtual void OnCollisionStay(const Collision& c);
  virtual void OnCollisionExit(const Collision& c);
  /// Bits of `ignoresNotice`, one per contact notice kind.
  enum NoticeBit : std::uint8_t {
    kTriggerEnterBit = 1, kTriggerStayBit = 2, kTriggerExitBit = 4,
    kCollisionEnterBit = 8, kCollisionStayBit = 16, kCollisionExitBit = 32,
  };
  /// True once the base (empty) handler of that notice kind ran: sending it again does nothing.
  bool ignoresNotice(std::uint8_t bit) const { return (noNotice_ & bit) != 0; }

  /// Adds the component's live state to the world hash (snow stocks, timers...). Default: none.
  virtual void hashState(Hasher& h) const {}

  /// Starts a timed routine owned by this component. It runs at once up to its first wait and
  /// stops when the object is deactivated or destroyed. Returns an empty handle (and runs
  /// nothing, with a log line) when the object is inactive or the component destroyed; a
  /// disabled component on an active object may start routines, as the engine the game
  /// assumes allows.
  RoutineHandle startRoutine(Routine r);
  /// Stops one routine of this component (no-op when already finished).
  void stopRoutine(RoutineHandle h);
  /// Stops every routine and pending invoke of this component.
  void stopAllRoutines();
  /// Calls `fn` after `delay` seconds of scaled time, unless the component's routines are
  /// stopped first (deactivation, destroy, stopAllRoutines).
  RoutineHandle invoke(float delay, std::function<void()> fn);

  /// A UI element (the UI system walks every object's components each frame to find these).
  bool isUiElement() const { return uiElement_; }

 protected:
  Component() = default;
  // Copies the public fields of a component for Instantiate; the engine bookkeeping is fresh.
  Component(const Component& other);
  bool uiElement_ = false;

 private:
  // The one path into a component's live state: wakes it if it never was (unless a build or a
  // copy holds waking back) and sends OnEnable, queueing Start, when it is enabled on an active
  // object and was not live yet.
  void bringLive();
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;
  friend GameObject* Instantiate(const GameObject*, Transform*);

  GameObject* gameObject_ = nullptr;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable has run and OnDisable has not
  bool destroyed_ = false;
  bool destroyedNotified_ = false;
  bool startQueued_ = false;
  // Set by the base versions of the per-frame callbacks, so the engine stops calling a
  // component that does not implement them.
  bool noFixedUpdate_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  std::uint8_t noNotice_ = 0;  // NoticeBit set by the base versions of the contact notices
  int routineCount_ = 0;
  std::uint64_t order_ = 0;  // creation order, for Start
};

}  // namespace flurry
