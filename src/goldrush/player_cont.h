#pragma once
// The Gold Rush runner: walks where the joystick points (the shared Walker on the same object
// carries its controller and gravity), carries a pile of gold batteries on its back and drops
// it when a monster reaches it. The count of the pile, currentBatteryCollect, is what paths,
// buy points and the time-out pay with; it never goes below 0.
#include <vector>

#include "platform/animator.h"
#include "platform/joystick.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/walker.h"

namespace flurry {

class GoldBattery;

class PlayerCont final : public Component {
 public:
  /// The scene's runner; null once it is gone.
  static inline Ref<PlayerCont> instance;

  /// Steering input.
  Ref<Joystick> joystick;
  /// The capsule mover on this object.
  Ref<CharacterController> controller;
  /// Steers the controller by the joystick, with gravity (on this object).
  Ref<Walker> walker;
  /// The animator of the visible model.
  Ref<Animator> anim;
  /// One model per roster character, indexed like the selected character.
  std::vector<Ref<GameObject>> players;
  /// Pile-top marker: its local position is the next battery's slot.
  Ref<Transform> playerback;
  /// Pile holder: stacked batteries become its children.
  Ref<Transform> backBattery;
  /// The batteries on the pile, bottom first.
  std::vector<Ref<GoldBattery>> colBat;
  /// Run speed, units per second.
  float speed = 6.0f;
  /// Downward acceleration, units per second squared.
  float gravity = 20.0f;
  /// Current velocity, units per second.
  Vector3 moveDirection{};
  /// Not used by the runner.
  float scrollSpeed = 0.5f;
  /// False stops the runner (a door opening, a finished path).
  bool canControll = true;
  /// The joystick is off centre.
  bool isJoystickActive = false;
  /// Carry limit counted by pick-ups.
  int maxBatteryCollect = 20;
  /// Batteries counted on the pile; never below 0.
  int currentBatteryCollect = 0;
  /// From Death until alive.
  bool isDead = false;
  /// The pile-top marker's local position on the first frame.
  Vector3 position{};
  /// Batteries picked up in this visit (for the run's result line).
  int pickedUp = 0;

  /// Stores itself in instance.
  void Awake() override;
  /// Takes control and shows the selected character.
  void Start() override;
  /// Steering switch, animation state and the joystick flag.
  void Update() override;
  /// Clears instance.
  void OnDestroy() override;

  /// Shows the selected character's model and takes its animator; stores the pile-top position.
  void setPlayer();
  /// Shows the model at `index` (others hidden).
  void updatePlayerHead(int index);
  /// Sets the animator's "State".
  void mainAnimPlay(int state);
  /// Moves the controller once by 2.5 units to the world right.
  void SidePos();
  /// Switches the animator off.
  void StopPlayer();
  /// Switches the animator on and runs.
  void WalkPlayer();
  /// Drops the whole pile under physics; back on its feet after 1 s.
  void Death();
  /// Clears isDead.
  void alive();
  /// Pick-up of a battery that touched the runner's pick-up volume.
  void pickUp(Collider* other);
  /// Spends the top battery of the pile: the count goes down by one (not below 0) and the top
  /// battery flies home. Paths and buy points pay with it. False when the count was 0.
  bool spendOne();
};

}  // namespace flurry
