#pragma once
// Colliders, rigid bodies, the character controller and ray casts. Bullet works behind this
// header (physics_bullet.cpp); game code never sees it.
//
// Contact notices are computed once per physics step from the set of overlapping pairs and
// diffed with the previous step: Enter the first step a pair overlaps, Stay each later step,
// Exit the first step it no longer does (or one of the two was disabled, deactivated or
// destroyed). Trigger notices when either collider is a trigger; collision notices between two
// solid colliders when at least one has a rigid body (kinematic counts). Every component of
// both objects gets the notice, with the other collider.
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

class Rigidbody;

/// Base of the collider shapes. Position and orientation follow the object's transform; the
/// shape's size is scaled by the transform's world scale.
class Collider : public Component {
 public:
  /// Overlaps are reported as trigger notices and never push anything.
  bool isTrigger = false;
  /// Centre of the shape in the object's local space.
  Vector3 center{};
  /// Part of the ground the navigation mesh is built from.
  bool walkable = false;
  /// A snow surface: a snow trail grows while its ball rolls over it.
  bool snow = false;

  /// The rigid body on the same object, or null.
  Rigidbody* attachedRigidbody() const;
  /// World-space axis-aligned bounds (min, max).
  void bounds(Vector3& outMin, Vector3& outMax) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class BoxCollider final : public Collider {
 public:
  /// Full edge lengths in local units.
  Vector3 size{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
};

/// A capsule standing along the local y axis.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  /// Total height, end caps included.
  float height = 2.0f;
};

class Rigidbody final : public Component {
 public:
  /// Moved by code (or an agent), never by forces; still meets triggers and other bodies.
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;
  /// No rotation from contacts (racers stay upright).
  bool freezeRotation = false;
  float drag = 0.0f;

  /// Units per second in world space.
  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  /// Adds an instant change of momentum (units: mass × units/s).
  void AddImpulse(Vector3 impulse);
  /// Moves a kinematic body to a world position at the next step.
  void MovePosition(Vector3 p);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// A capsule that moves by code and slides along what it hits.
class CharacterController final : public Component {
 public:
  float radius = 0.4f;
  float height = 1.8f;
  Vector3 center{0, 0.9f, 0};
  /// Steepest ground in degrees that still counts as floor.
  float slopeLimit = 45.0f;
  /// Highest ledge in units it walks up without a jump.
  float stepOffset = 0.3f;

  /// Moves by `displacement` (world units), sliding along colliders, and updates isGrounded.
  void Move(Vector3 displacement);
  /// True when the last Move ended standing on floor.
  bool isGrounded() const { return grounded_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool grounded_ = false;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{};
  Vector3 normal{};
  float distance = 0.0f;
};

/// What a collision notice carries about the other side.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  /// Contact point and normal (pointing from the other collider towards this one).
  Vector3 point{};
  Vector3 normal{};
  Vector3 relativeVelocity{};
};

namespace Physics {
/// Casts a ray; triggers are skipped unless hitTriggers. With a non-empty tag only colliders
/// on objects with that tag count. Returns whether something was hit within maxDistance.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e9f,
             const std::string& tag = "", bool hitTriggers = false);
/// Gravity in units/s² (default 0, -9.81, 0).
void setGravity(Vector3 g);
Vector3 gravity();
}  // namespace Physics

}  // namespace flurry
