#pragma once
// A scene object: name, tag, active flag, a transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace flurry {

class Scene;

class GameObject final : public Object {
 public:
  std::string tag = "Untagged";
  int layer = 0;

  /// Creates an active object under `parent` (in the parent's scene), or as the last root of the
  /// active scene when parent is null. The scene owns it.
  static GameObject* create(const std::string& name = "GameObject", Transform* parent = nullptr);
  /// First object by name among the loaded scenes that is active in the hierarchy.
  static GameObject* Find(const std::string& name);
  /// First active object with the tag; all active objects with the tag.
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object; OnEnable / OnDisable run for the subtree whose live state changes,
  /// and routines of components that go inactive stop.
  void SetActive(bool on);
  bool CompareTag(const std::string& t) const { return tag == t; }

  /// Adds a component. Outside a scene build or Instantiate its Awake (and OnEnable) run at
  /// once when the object is active; inside one they run once the whole tree exists.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T* c = owned.get();
    if constexpr (std::is_copy_constructible_v<T>) {
      static_cast<Component*>(c)->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(src));
      };
    }
    attach(std::move(owned));
    return c;
  }
  template <class T>
  T* GetComponent() const {
    // Game code asks the same object for the same component every frame; the answer stands
    // until a component is added or destroyed, and a type check is a chain of name compares.
    const std::type_info* key = &typeid(T);
    for (const Lookup& l : lookups_)
      if (l.type == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
        found = t;
        break;
      }
    lookups_.push_back({key, const_cast<void*>(static_cast<const void*>(found))});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  /// Depth-first, this object first; inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  /// Every live component, in the order they were added (the transform first).
  std::vector<Component*> components() const;
  /// Component slots, live or destroyed this frame; with componentAt, a walk over the
  /// components that allocates nothing (the physics world sends its notices this way).
  std::size_t componentSlots() const { return components_.size(); }
  /// The component in slot i; null when it was destroyed this frame or i is out of range.
  Component* componentAt(std::size_t i) const {
    return i < components_.size() && !components_[i]->destroyed_ ? components_[i].get() : nullptr;
  }

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class Component;
  friend GameObject* Instantiate(const GameObject*, Transform*);
  GameObject() = default;
  void attach(std::unique_ptr<Component> c);
  // Brings activeInHierarchy of the subtree in line with the flags and the parent's, sending
  // OnEnable / OnDisable (and stopping routines) where the live state changed.
  void refreshActivity();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* ch : transform_->children()) ch->gameObject()->collectInChildren<T>(out, includeInactive);
  }

  // What GetComponent found, by type; forgotten whenever the components change.
  struct Lookup {
    const std::type_info* type;
    void* found;
  };
  void forgetLookups() { lookups_.clear(); }

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool kept_ = false;  // survives single scene loads
};

/// Destroys an object (with its subtree) or a component at the end of the frame.
void Destroy(Object* obj);
/// Deep-copies a template tree (objects, transforms, components with their fields) under
/// `parent` (null: a root of the active scene). Handles inside the tree that point into the
/// template are pointed at the copy. The copy keeps the template's active flags; its Awake and
/// OnEnable run once the whole copy exists.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// Same, placed at a world position and rotation.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace flurry
