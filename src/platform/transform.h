#pragma once
// Position, rotation and scale of an object, its parent and its ordered children.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  /// Local space: relative to the parent (or the world for a root object).
  Vector3 localPosition{};
  Quaternion localRotation{};
  Vector3 localScale{1, 1, 1};

  // World space.
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  /// World scale, ignoring any skew a rotated non-uniform parent would add.
  Vector3 lossyScale() const;
  /// Euler angles in degrees.
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 f) { setRotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

  /// Turns the forward axis towards a point in world space.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());
  /// Rotates by Euler angles in degrees, about local axes (Self) or world axes (World).
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  /// Moves by a vector in local axes (Self) or world axes (World).
  void Translate(Vector3 v, Space space = Space::Self);

  /// Null for a root object.
  Transform* parent() const { return parent_; }
  /// Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
  /// A null parent makes the object a root of its scene. Cycles are refused with a log line.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  /// The topmost ancestor (itself for a root).
  Transform* root();
  int childCount() const { return int(children_.size()); }
  /// Child by index in sibling order; null when out of range.
  Transform* GetChild(int i) const;
  Transform* child(int i) const { return GetChild(i); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  /// Direct child by name, or a path "a/b/c" through children; null when missing.
  Transform* Find(const std::string& path) const;
  /// True when this is `t` or one of its descendants.
  bool IsChildOf(const Transform* t) const;

  // The per-frame callbacks are never called on transforms.
  void FixedUpdate() override {}
  void Update() override {}
  void LateUpdate() override {}

 private:
  friend class GameObject;
  friend class Engine;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace flurry
