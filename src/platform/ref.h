#pragma once
// Engine objects and the weak handles that point at them. A handle reads null once its target
// is destroyed, so a reference kept across a scene load can never dangle.
#include <cstddef>
#include <memory>
#include <string>

namespace flurry {

class Object;

namespace detail {
/// Shared between an object and every handle to it; `target` is cleared when the object dies.
struct Anchor {
  Object* target = nullptr;
};
/// True while Instantiate copies a template tree, so copied handles can be pointed at the copy.
/// The engine runs on one thread, so a plain flag serves.
inline bool gRemapActive = false;
/// Called for each handle copied while gRemapActive; may repoint `slot` into the new tree.
void remapCopiedRef(std::shared_ptr<Anchor>& slot);
}  // namespace detail

/// Base of everything the engine owns (game objects and components): a name and an identity
/// that weak handles follow.
class Object {
 public:
  std::string name;

  virtual ~Object();
  /// False from the moment the object is destroyed (end of the frame it was destroyed in).
  bool alive() const { return anchor_->target != nullptr; }
  /// The identity that handles share. Never null.
  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

 protected:
  Object();
  // A copy is a new object with the same name: it never shares the original's identity.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  /// Called by the engine when the object is destroyed; handles read null from then on.
  void releaseAnchor() { anchor_->target = nullptr; }
  friend class Engine;

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

/// Weak handle to an engine object: reads null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) anchor_ = static_cast<const Object*>(p)->anchor();
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : anchor_(o.anchorPtr()) {}
  Ref(const Ref& o) : anchor_(o.anchor_) {
    if (detail::gRemapActive && anchor_) detail::remapCopiedRef(anchor_);
  }
  Ref(Ref&& o) noexcept = default;
  Ref& operator=(const Ref& o) = default;
  Ref& operator=(Ref&& o) noexcept = default;
  Ref& operator=(T* p) { return *this = Ref(p); }

  /// The target, or null when unset or destroyed.
  T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  const std::shared_ptr<detail::Anchor>& anchorPtr() const { return anchor_; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace flurry
