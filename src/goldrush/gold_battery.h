#pragma once
// A gold battery of the Gold Rush yard (tag "GoldBat"). It lies on its home spot until the
// runner touches it, jumps onto the runner's pile, and when spent flies home and grows back; a
// battery that is growing back cannot be taken (its collider is off until it has grown, 0.7 s).
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace flurry {

class PlayerCont;

class GoldBattery final : public Component {
 public:
  /// Shown while the battery jumps onto the pile.
  Ref<GameObject> trailRenderer;
  /// The battery's collider: solid at home, off on the pile.
  Ref<BoxCollider> coll;
  /// Kinematic without gravity at home and on the pile; dynamic when knocked off.
  Ref<Rigidbody> rb;
  /// Home position and rotation (world), set with the scene.
  Vector3 startPoint{};
  Quaternion startRotation{};
  /// Local scale at home; read on the first frame unless given when the battery was made.
  Vector3 startScale{1, 1, 1};
  /// The fixed pile step taken off per battery when the runner dies, units.
  float colliderLength = 0.35f;
  /// From pick-up until it has grown back at home.
  bool isCollected = false;
  /// Cleared on pick-up and on respawn.
  bool canActiveMagnet = false;
  /// The parent it returns to at home; read on the first frame unless given when it was made.
  Ref<Transform> parent;
  /// Home parent and scale were given when the battery was made (a reward bar's copy, made
  /// while the runner carries it): the first frame must not read them off the pile.
  bool homeGiven = false;

  /// Takes its home parent and scale, unless they were given.
  void Start() override;
  /// Puts the battery on `runner`'s pile (the caller lists and counts it).
  void setBattery(PlayerCont* runner);
  /// The jump onto the pile.
  void stackBattery(PlayerCont* runner);
  /// Takes it off the pile and sends it home to grow back (the caller unlists and uncounts it).
  void resetBattery(PlayerCont* runner);
  /// Lowers the pile top by this battery's height; the caller hides the battery.
  void minusReward(PlayerCont* runner);
  /// Lowers the pile top by colliderLength.
  void resetPoint(PlayerCont* runner);
  /// Knocks the battery off with physics.
  void enemyHit(PlayerCont* runner);
  /// Height of the collider's world bounds, units (0 without one).
  static float getEdgePos(BoxCollider* box);

 private:
  Routine knockOff(Ref<PlayerCont> runner);
  void solidCollider();
  Ref<PlayerCont> knockedBy_;
};

}  // namespace flurry
