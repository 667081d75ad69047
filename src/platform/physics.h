#pragma once
// Colliders, rigid bodies, the character controller and ray casts. Bullet works behind this
// header (physics_bullet.cpp); game code never sees it.
//
// Contact notices are computed once per physics step from the set of overlapping pairs and
// diffed with the previous step: Enter the first step a pair overlaps, Stay each later step,
// Exit the first step it no longer does. A collider that is disabled, or whose object is
// deactivated or destroyed, leaves its contacts without further notices: no Exit is sent to
// either side (as the engine the game is modelled on does); enabled again it starts with Enter.
// Trigger notices when either collider is a trigger; collision notices between two solid
// colliders when at least one has a rigid body (kinematic counts). Two colliders that both have
// no rigid body never meet. Every component of both objects gets the notice with the other
// collider (disabled components too, so a notice can switch one on), and when the rigid body
// sits on an ancestor, that object's components as well. Notices are delivered after the step,
// pair by pair in the creation order of the colliders; a pair whose side was deactivated or
// disabled by an earlier notice of the same step is skipped.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

class Rigidbody;
class PhysicsWorld;

namespace detail {
/// The physics world's bookkeeping inside a component. A copy (Instantiate) starts unregistered.
struct PhysicsSlot {
  int index = -1;
  std::uint64_t serial = 0;
  PhysicsSlot() = default;
  PhysicsSlot(const PhysicsSlot&) {}
  PhysicsSlot& operator=(const PhysicsSlot&) { return *this; }
};
}  // namespace detail

/// Base of the collider shapes. Position and orientation follow the object's transform; the
/// shape's size is scaled by the transform's world scale. Fields may change at any time; the
/// world picks the change up at the next physics step.
class Collider : public Component {
 public:
  /// Overlaps are reported as trigger notices and never push anything.
  bool isTrigger = false;
  /// Centre of the shape in the object's local space.
  Vector3 center{};
  /// Part of the ground the navigation mesh is built from.
  bool walkable = false;
  /// Scenery that never moves, turns or changes shape once it is in the world (nor do its
  /// parents): each physics step skips it. Enabling, disabling and activation still count.
  bool isStatic = false;
  /// A snow surface: a snow trail grows while its ball rolls over it.
  bool snow = false;

  /// The rigid body on this object or the nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;
  /// World-space axis-aligned bounds (min, max) of the shape as it stands now.
  void bounds(Vector3& outMin, Vector3& outMax) const;

  /// Enters the physics world.
  void OnEnable() override;
  /// Leaves the physics world; its contacts end without notices.
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  detail::PhysicsSlot slot_;
};

/// A box centred on `center`, turned with the object.
class BoxCollider final : public Collider {
 public:
  /// Full edge lengths in local units.
  Vector3 size{1, 1, 1};
};

/// A sphere round `center`.
class SphereCollider final : public Collider {
 public:
  /// Local units; scaled by the largest axis of the world scale.
  float radius = 0.5f;
};

/// A capsule standing along the local y axis.
class CapsuleCollider final : public Collider {
 public:
  /// Local units; scaled by the larger of the x and z world scale.
  float radius = 0.5f;
  /// Total height, end caps included; scaled by the y world scale.
  float height = 2.0f;
};

/// Frozen position axes of a dynamic body, combined with | into Rigidbody::constraints.
enum RigidbodyConstraints : int { kFreezeNone = 0, kFreezePositionX = 1, kFreezePositionY = 2, kFreezePositionZ = 4 };

/// Gives the colliders on its object (and on children without a body of their own) a body.
/// Without one a collider is static: it can still be moved by code but only meets bodies.
class Rigidbody final : public Component {
 public:
  /// Moved by code (or an agent), never by forces; still meets triggers and other bodies.
  bool isKinematic = false;
  /// Falls under Physics::gravity() while dynamic.
  bool useGravity = true;
  /// Kilograms; only dynamic bodies use it.
  float mass = 1.0f;
  /// No rotation from contacts (racers stay upright).
  bool freezeRotation = false;
  /// Linear damping per second (0: none).
  float drag = 0.0f;
  /// Frozen position axes (RigidbodyConstraints bits).
  int constraints = 0;

  /// Units per second in world space. A kinematic body reports how code moved it last step.
  Vector3 velocity() const;
  /// Sets the velocity of a dynamic body (a kinematic one keeps it for when it turns dynamic).
  void setVelocity(Vector3 v);
  /// Adds an instant change of momentum (units: mass × units/s).
  void AddImpulse(Vector3 impulse);
  /// Adds a force (newtons) over the next physics step.
  void AddForce(Vector3 force);
  /// Moves a kinematic body to a world position at the next step.
  void MovePosition(Vector3 p);

  /// The colliders below take the body on.
  void OnEnable() override;
  /// The colliders below become static (or take a body further up).
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  detail::PhysicsSlot slot_;  // the collider that drives the body
  Vector3 velocity_{};       // what the body last reported, or what code set before it had one
  bool velocitySet_ = false;  // set by code since the last step
  Vector3 pendingImpulse_{};
  Vector3 pendingForce_{};
  bool hasMoveTarget_ = false;
  Vector3 moveTarget_{};
};

/// A capsule that moves by code and slides along what it hits. It is a collider too: it meets
/// triggers (trigger notices both ways) and ray casts hit it, but it gets no collision notices.
/// The capsule stays upright whatever the object's rotation.
class CharacterController final : public Collider {
 public:
  /// Stands on its object's origin: the centre sits half a height up.
  CharacterController() { center = {0, 0.9f, 0}; }
  /// Capsule radius in local units (scaled like CapsuleCollider).
  float radius = 0.4f;
  /// Capsule height in local units, end caps included.
  float height = 1.8f;
  /// Steepest ground in degrees that still counts as floor.
  float slopeLimit = 45.0f;
  /// Highest ledge in units it walks up without a jump.
  float stepOffset = 0.3f;
  /// Gap kept between the capsule and what it touches, in units.
  float skinWidth = 0.01f;

  /// Moves by `displacement` (world units), sliding along solid colliders, and updates
  /// isGrounded. A controller that is not active and enabled does not move.
  void Move(Vector3 displacement);
  /// True when the last Move ended standing on floor.
  bool isGrounded() const { return grounded_; }
  /// World units per second of the last Move (its actual travel over the frame delta).
  Vector3 velocity() const { return velocity_; }

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  Vector3 velocity_{};
};

/// What a ray cast hit.
struct RaycastHit {
  /// The collider hit; valid until the end of the frame at least.
  Collider* collider = nullptr;
  /// World-space entry point and surface normal there.
  Vector3 point{};
  Vector3 normal{};
  /// Units from the ray's origin.
  float distance = 0.0f;
  /// The hit collider's object, or null.
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  /// The hit collider's transform, or null.
  Transform* transform() const;
};

/// What a collision notice carries about the other side.
struct Collision {
  /// The other collider, its object and its transform.
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  /// Contact point and normal (pointing from the other collider towards this one).
  Vector3 point{};
  Vector3 normal{};
  /// This side's velocity minus the other side's, units/s.
  Vector3 relativeVelocity{};
};

namespace Physics {
/// Casts a ray; triggers are skipped unless hitTriggers. With a non-empty tag only colliders
/// on objects with that tag count. Returns whether something was hit within maxDistance.
/// Casts see the world as of the last physics step (plus colliders added since).
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e9f,
             const std::string& tag = "", bool hitTriggers = false);
/// Every collider touching a sphere, in creation order; same filters as Raycast.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, const std::string& tag = "",
                                     bool hitTriggers = false);
/// Every collider touching any of several spheres of one radius (a body told by a few balls),
/// each once, in creation order; one look at the world for all of them.
std::vector<Collider*> OverlapSpheres(const std::vector<Vector3>& centers, float radius, const std::string& tag = "",
                                      bool hitTriggers = false);
/// Brings every collider up to its transform now instead of at the next step.
void SyncTransforms();
/// Gravity in units/s² (default 0, -9.81, 0).
void setGravity(Vector3 g);
/// The gravity in force, units/s².
Vector3 gravity();
}  // namespace Physics

}  // namespace flurry
