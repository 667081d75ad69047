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
  PhysicsWorld();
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

  // Used by the components.
  void add(Collider* c);
  void remove(Collider* c);
  /// A body came or went on this object: its colliders (and those below) look again.
  void bodyChanged(GameObject* go);
  void move(CharacterController* cc, Vector3 displacement);
  Vector3 bodyVelocity(const Rigidbody* rb) const;
  void setBodyVelocity(Rigidbody* rb, Vector3 v);
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               const std::string& tag, bool hitTriggers);
  std::vector<Collider*> overlapSphere(Vector3 center, float radius, const std::string& tag,
                                       bool hitTriggers);
  void setGravity(Vector3 g);
  Vector3 gravity() const { return gravity_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace flurry
