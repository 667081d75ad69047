#pragma once
// The physics world: the engine system that owns the colliders' simulation (Bullet, behind a
// pimpl) and sends the contact notices. Created on first collider; reach it with
// Engine::current().system<PhysicsWorld>(). Rules of the notices: platform/physics.h.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace flurry {

class Collider;
class Rigidbody;
class CharacterController;
struct RaycastHit;

class PhysicsWorld final : public EngineSystem {
 public:
  /// An empty world with the default gravity.
  PhysicsWorld();
  /// Frees Bullet's objects; colliders still alive are out of the world from then on.
  ~PhysicsWorld() override;

  /// Physics runs before the other systems of a step.
  int order() const override { return -100; }
  /// One physics step: sync from transforms, simulate, write dynamic bodies back, notices.
  void afterFixedUpdate(float dt) override;

  /// Colliders currently in the world.
  std::size_t colliderCount() const;
  /// Overlapping pairs found by the last step.
  std::size_t contactCount() const;
  /// Brings every collider up to its transform now.
  void syncTransforms();

  // Used by the components and Physics::; game code calls those instead.
  /// Puts an enabled collider on an active object into the world (OnEnable).
  void add(Collider* c);
  /// Takes a collider out; its contacts end without notices (OnDisable).
  void remove(Collider* c);
  /// A body came or went on this object: its colliders (and those below) look again.
  void bodyChanged(GameObject* go);
  /// CharacterController::Move.
  void move(CharacterController* cc, Vector3 displacement);
  /// Rigidbody::velocity: the simulated body's, or the last one known.
  Vector3 bodyVelocity(const Rigidbody* rb) const;
  /// Rigidbody::setVelocity on a dynamic body in the world.
  void setBodyVelocity(Rigidbody* rb, Vector3 v);
  /// Physics::Raycast.
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               const std::string& tag, bool hitTriggers);
  /// Physics::OverlapSphere.
  std::vector<Collider*> overlapSphere(Vector3 center, float radius, const std::string& tag,
                                       bool hitTriggers);
  /// Physics::OverlapSpheres.
  std::vector<Collider*> overlapSpheres(const std::vector<Vector3>& centers, float radius, const std::string& tag,
                                        bool hitTriggers);
  /// Physics::setGravity (units/s²); wakes the sleeping bodies.
  void setGravity(Vector3 g);
  /// Gravity in units/s².
  Vector3 gravity() const { return gravity_; }

  /// The Bullet side (physics_bullet_internal.h and the physics_*.cpp beside it).
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace flurry
