#pragma once
// The player's racer: walks where the joystick points, rolls a snowball that grows with its snow
// trail, spends that snow on its own ramp at each gate, is knocked down by bigger balls, and at
// the finish walks to the end marker, kicks and sends the win ball rolling. The race manager is
// reached through the race's context.
#include <set>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/joystick.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/snow_trail.h"
#include "race/snowball.h"
#include "race/stairs.h"

namespace flurry {

class CharacterVisual;
class EmojiController;

class PLayerController : public Component, public Snowball {
 public:
  /// The most recently created player; null once it is destroyed.
  static inline Ref<PLayerController> instance;

  // Setup (set by the scene builder).
  /// The racer's state machine: int "State" 0 standing, 1 walking, 2 knocked down.
  Ref<Animator> animator;
  /// Drawn body; its pose follows the animator each frame. Null: none.
  Ref<CharacterVisual> visual;
  /// The race's on-screen joystick; null: the player stands.
  Ref<Joystick> joystick;
  /// The level's tile group per stage.
  std::vector<Ref<GameObject>> mytargetparents;
  // trailRenderer, ballScaler, maxBallScale, scaleSpeed, bodyCollider, shield: see Snowball.
  /// Degrees of roll per unit of distance.
  float visualRotationSpeed = 120.0f;
  /// The ball's rolling transform.
  Ref<Transform> toRotateBall;
  /// The racer's body, if any.
  Ref<Rigidbody> rb;
  /// Moves the racer with collisions; null: the transform is moved directly.
  Ref<CharacterController> controller;
  /// Walks the player to the win position; disabled during ramp rides.
  Ref<NavMeshAgent> playerAgent;
  /// The player's lane at every gate.
  int assignedStairIndex = 1;
  /// The name tag with its reactions and snow meter; found among the children when null at
  /// creation. Null: none.
  Ref<EmojiController> emoji;
  /// Where the win walk ends.
  Vector3 playerWinPos{};
  /// How much the win ball shrinks per marker on its path.
  float reduceOneBlockBall = 0.27032766f;
  /// Steering speed, units per second.
  float walkSpeed = 6.0f;
  /// Radius round the body in which bots, fillers and "nth" steps count as touched, in units.
  float contactRadius = 0.55f;

  // Live state.
  /// False while a lift, ride or slide carries the player.
  bool alive = true;
  /// The joystick is deflected.
  bool move = true;
  /// Index of the current stage, from 0.
  int stage = 0;
  /// mytargetparents[stage].
  Ref<GameObject> mytiles;
  // moveToBallScale, moveToBall, currentBallScale, ballLocalScale, isDead, invincible: see
  // Snowball.
  /// Current roll rate, degrees per second.
  float rotateSpeed = 0.0f;
  /// The player's stair at the current gate.
  Ref<Stairs> assignStair;
  /// The win walk has begun; steering stops.
  bool levelWin = false;
  /// The win ball is rolling.
  bool isLevelWinBall = false;
  /// Last measured speed, units per second.
  float speed = 0.0f;
  /// Position at the previous speed measurement.
  Vector3 previousPosition{};
  /// Rolling transform of the win ball.
  Ref<Transform> levelWinBallRotate;
  /// Current scale of the win ball.
  Vector3 currentAnimBallScale{};
  /// Stored level index read at the first frame (below 5 the ball grows four times as fast:
  /// sizeFactor).
  int levelIndex = 0;

  /// Knock-down by a hazard: starts stand().
  void Death();
  /// A lift delivered the player: agent on, alive, interstitial check.
  void playerAfterLift();
  /// A ride delivered the player.
  void playerAfterRide();
  /// A slide delivered the player.
  void playerAfterSlide();
  /// Shrinks the win ball one step (a marker of the end path).
  void reduceBall();
  /// Starts the main race's win walk to `playerLocation` (null: playerWinPos as set) and the kick.
  void playLevelWin(Transform* playerLocation);
  /// The same for the Boss race.
  void playLevelWinD(Transform* playerLocation);
  /// The race manager's Victory (through the race's context).
  void Victory();
  /// Starts the ramp-complete interstitial when the ad layer asks for one.
  void showInterOnRampComplete();

  /// Knock-down routine (Snowball::knockDown): down 1.2 s, then 2.5 s shielded.
  Routine stand();
  /// Ramp ride hand-off: walk to the stair's ride's stop, hand over, advance a gate.
  Routine playLiftPart();
  /// The same (the stair's ride is of its rideKind).
  Routine playRidePart();
  /// The same.
  Routine playSlidePart();
  /// Win walk, kick and win ball, main race.
  Routine playAnim();
  /// Win walk and kick, Boss race.
  Routine playAnimD();

  /// Becomes the instance.
  void Awake() override;
  /// Takes its parts, reads the stored level index, stands at stage 0.
  void Start() override;
  /// Snow meter, joystick, ball roll and growth, win ball roll, pose.
  void Update() override;
  /// Steering, then the contacts of this step (bots, "nth" steps, the own ramp tip).
  void FixedUpdate() override;
  /// "Finish": reports it to the race; when that wins the race, disables the trigger.
  void OnTriggerEnter(Collider* other) override;
  /// "gate": next stage; "nth": reports the climb to its gate.
  void OnTriggerExit(Collider* other) override;
  /// Clears the instance.
  void OnDestroy() override;
  /// Stage, ball, knock-down and ride state.
  void hashState(Hasher& h) const override;

 private:
  // Every-frame steps, in order.
  void showSnowMeter();
  void readJoystick();
  void rollAndGrowBall();
  void rollWinBall();
  void walkToWinPos();
  // Every-physics-step steps.
  void steer();
  void walk(Vector3 displacement, float dt);
  void touchContacts();
  void onBot(GameObject* bot);
  void startWinWalk(Transform* playerLocation);
  void fillRamp(Stairs* own);
  void rampFull(Stairs* own);
  void advanceGate();
  void callThischar(GameObject* touched);
  void setState(int s);
  void emojiCue(const char* what);
  Routine ridePart();
  Routine winWalk(bool boss);

  float h_ = 0.0f, v_ = 0.0f;
  float fallSpeed_ = 0.0f;
  Vector3 winBallPrevious_{};
  std::set<Object*> botsTouched_;  // bots touching last step, for the collision's first step
  bool walkingToWin_ = false;
  Vector3 winWalkCheckPos_{};  // where the win walk last made headway
  float winWalkStill_ = 0.0f;  // seconds since then
  bool routineBusy_ = false;  // a ride hand-off is under way
};

}  // namespace flurry
