#pragma once
// A bot racer: collects snow tiles, builds and climbs its own lane at each gate, rides, knocks
// and gets knocked, and ends the race for the player when it reaches the finish first.
//
// One loop per stage: walk to `carethismany` snow tiles (the ball grows with the trail), go to
// a staircase (gate of type 0) or the own ramp (type 1), glide up it spending snow, then climb
// over or hand over to the ramp's lift, ride or slide. A bot that runs dry on its ramp goes back
// down and collects again.
#include <set>
#include <vector>

#include "platform/animation.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/snow_trail.h"
#include "race/snowball.h"
#include "race/stairs.h"

namespace flurry {

class CharacterVisual;
class Eliminater;
class EmojiController;
class LevelBehaiour;
class TrailPoints;

class AIcontroller : public Component, public Snowball {
 public:
  // Phase flags, tested in this order every frame.
  /// Walking from snow tile to snow tile.
  bool collection = false;
  /// Walking to the foot of the chosen staircase or ramp.
  bool placeing = false;
  /// Gliding up the staircase or into the ramp, spending snow.
  bool placeSnow = false;
  /// Gliding to the stop position of the lift that ends the full ramp.
  bool isLift = false;
  /// The same for a ride.
  bool isRide = false;
  /// The same for a slide.
  bool isSlide = false;
  /// Gliding to the top of the full staircase or ramp to pass the gate.
  bool movetoplace = false;
  /// Gliding back to the foot after running out of snow.
  bool backdown = false;

  /// Snow tiles to visit on this trip: the layout's botTilesFrom..botTilesTo (5..14 without one).
  int carethismany = 5;
  /// Snow tiles visited on this trip.
  int havethismany = 0;
  /// Foot and top markers of the chosen staircase (gate type 0).
  Ref<GameObject> othstep, nthstep;
  /// Tile group of the current stage.
  Ref<GameObject> mytiles;
  /// The level's tile groups, one per stage.
  std::vector<Ref<GameObject>> mytargetparents;
  /// Snow tiles of the current stage this bot has not reached yet.
  std::vector<Ref<Transform>> MyTargets;
  /// The lanes whose staircases are offered at the current gate: every lane of the gate except
  /// the player's.
  std::vector<Ref<Stairs>> staircase;
  /// The lane whose staircase was chosen at a gate of type 0.
  Ref<Stairs> Thisstaircase;
  /// The snow tile walked to; null before the first choice.
  Ref<Transform> TargetTile;
  /// Triggers "Run", "Idle", "Dance", "knock".
  Ref<Animator> animator;
  /// Child 2 of the bot; only its child count is read (the heavier bag wins a bump).
  Ref<GameObject> Bag;
  /// Index of the current stage, from 0.
  int stage = 0;
  /// Glide speed in units per second for every phase that moves the transform directly.
  float speed = 3.5f;
  /// Master switch; while false the per-frame routine does nothing.
  bool move = false;
  // trailRenderer, ballScaler, maxBallScale, scaleSpeed, moveToBallScale, moveToBall,
  // currentBallScale (the player reads it through ballScaleOf), ballLocalScale, isDead,
  // invincible, shield, bodyCollider: see Snowball.
  /// Walks the collection and placing phases.
  Ref<NavMeshAgent> agent;
  /// This bot reached the finish first.
  bool finished = false;
  /// The ball's rolling transform.
  Ref<Transform> toRotateBall;
  /// Degrees of roll per unit of distance travelled.
  float visualRotationSpeed = 120.0f;
  /// Current roll rate, degrees per second.
  float rotateSpeed = 0.0f;
  /// Foot and top targets of the current build.
  Ref<Transform> fillerParent, fillerScalerCollider;
  /// Index of this bot's stair in every gate's stair list; set by the race manager.
  int assignedStairIndex = 0;
  /// This bot's stair at the current gate.
  Ref<Stairs> assignStair;
  /// The name tag; null: none.
  Ref<EmojiController> emoji;
  /// Target of the backdown phase.
  Ref<Transform> backDownTarget;
  /// Measured speed, units per second.
  float speedV = 0.0f;
  /// Position at the previous speed measurement.
  Vector3 previousPosition{};

  // Setup beside the design's fields (set by the bot factory).
  /// Drawn body; its pose follows the animator each frame. Null: none.
  Ref<CharacterVisual> visual;
  /// Drawn furrow, fed from the snow trail each frame. Null: none.
  Ref<TrailPoints> trailView;
  /// The player's character controller gets no collision notices, so the bot looks for it in
  /// this radius round its body each physics step, in units.
  float contactRadius = 0.65f;
  /// Height of the body's centre above the feet, in units.
  float bodyHeight = 0.9f;

  /// Fills mytargetparents from the race's layout.
  void setMyTargetTiles();
  /// The race starts.
  void startAi();
  /// The player won: freeze in any phase.
  void stopAi();
  /// A lift delivered the bot.
  void startMovingAfterLift();
  /// A ride delivered the bot.
  void startMovingAfterRide();
  /// A slide delivered the bot.
  void startMovingAfterSlide();
  /// Knock-down by a hazard (or by a bump).
  void Death();

  /// Loads the current stage's tiles and staircases.
  void addstairscases();
  /// Chooses the next snow tile: the first in list order farther away than a random 0..9.
  void GoToTile();
  /// Chooses a staircase at a gate of type 0.
  void ChooseACase();
  /// Heads for the own ramp at a gate of type 1.
  void ChooseBCase();
  /// Takes the chosen staircase's foot and top markers.
  void oandnth();
  /// Out of snow on the ramp: back down to collect.
  void stepsOverFiller();
  /// Distance from previousPosition to `position` over the frame time (0.1 s when 0); stores
  /// speedV and the new previousPosition.
  float CalculateSpeed(Vector3 position);
  /// Down 1.2 s, then up and shielded 2.5 s (Snowball::knockDown).
  Routine stand();
  /// The player lost: camera on this bot, dance 5 s, then the lost panel and the freeze.
  Routine Faileddialog();

  /// The shown ball scale of `bot`'s controller; -1 when `bot` is not a bot.
  static float ballScaleOf(GameObject* bot);

  /// Finds its name tag among the children.
  void Awake() override;
  /// Takes its parts and loads stage 0.
  void Start() override;
  /// The phases, the ball, the roll; the pose and furrow always.
  void Update() override;
  /// Looks for the player round the body.
  void FixedUpdate() override;
  /// Snow tiles, "nth" steps and the finish.
  void OnTriggerEnter(Collider* other) override;
  /// A tile chosen while already standing in it, and "nth" steps.
  void OnTriggerStay(Collider* other) override;
  /// Ramp fillers and other bots.
  void OnCollisionEnter(const Collision& c) override;
  /// Ramp fillers.
  void OnCollisionStay(const Collision& c) override;
  /// Phases, stage, ball and knock-down state.
  void hashState(Hasher& h) const override;

 private:
  /// Tiles for the next trip, from the layout's range (5..14 without a layout).
  int drawCareThisMany() const;
  bool paceTaken_ = false;
  // Every-frame steps, in order.
  void handleCollection();
  void handlePlaceing();
  void handlePlaceSnow();
  void handleRidePhase(bool& flag);
  void handleMovetoplace();
  void handleBackdown();
  void rollBall();
  void showPoseAndFurrow();

  void glideTo(Transform* t);
  void walkTo(Vector3 target);
  void endOfBuild(Transform* climbTarget, bool disableAgentForRide);
  void passGate();
  void afterRide(bool& flag);
  void onTile(Collider* other);
  void onFiller(Collider* filler);
  void onRacer(GameObject* other);
  void callThischar(GameObject* touched);
  void clearPath();
  void trigger(const char* name);

  LevelBehaiour* level() const;
  Eliminater* gateAt(int s) const;
  Stairs* myStair() const;
  int gateType() const;

  bool tileCounted_ = false;        // the current target has been counted already
  void unstick();
  float stillTime_ = 0.0f;    // seconds walking the mesh without headway
  Vector3 stillFrom_{};       // where that began
  bool nudged_ = false;       // a new tile was drawn for it already
  bool destinationSet_ = false;     // the agent walks to lastDestination_
  Vector3 lastDestination_{};
  std::set<Object*> playerTouched_;  // the player's colliders touching last step
};

}  // namespace flurry
