#pragma once
// Plays the race the way a fair human would, through the joystick alone: sweeps the current
// stage's snow, takes its own lane at the gate (the player's stair, index 1), pushes the ramp
// full or climbs the staircase, keeps clear of bigger balls and of hazards, and runs for the finish after the
// last gate. It reads only what a player sees on screen (positions, ball sizes, ramp fills,
// its own snow meter) and never writes game state. Used by soak runs, demos and tests.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace flurry {

class AIcontroller;
class LevelBehaiour;
class PLayerController;

class Autopilot : public Component {
 public:
  /// 1: a sharp player; towards 0 it wanders, hesitates, overshoots its snow and misses bots
  /// coming at it. 0.6 plays like a casual player: it wins most races and loses some.
  float skill = 0.6f;
  /// The least skill the tutorial race is played with (while the stored Tutorial is 0).
  float tutorialSkill = 1.0f;
  /// Stream seed; 0 takes one from the engine's Random when the autopilot starts.
  std::uint64_t seed = 0;
  /// The racer steered; null: PLayerController::instance.
  Ref<PLayerController> player;
  /// A bigger ball closer than this (units) is steered away from.
  float avoidRadius = 2.6f;
  /// A hazard ("Obstacle") closer than this (units) is steered away from, when looking.
  float hazardRadius = 2.0f;
  /// Snow collected beyond what the ramp still needs, before heading for it.
  float snowMargin = 0.08f;
  /// Off: the stick is left alone.
  bool steering = true;

  /// Takes its seed.
  void Start() override;
  /// Decides where to go and sets the scripted stick.
  void Update() override;
  /// Lets go of the stick.
  void OnDisable() override;

 private:
  enum class Mode { Collect, Build };
  Vector3 chooseTarget(PLayerController* p, LevelBehaiour* level, bool& onLane);
  Vector3 collectTarget(LevelBehaiour* level, int stage, Vector3 pos);
  Vector3 laneTarget(float laneX, Vector3 pos, float gateZ, bool committed, bool& onLane);
  Vector3 avoidBots(PLayerController* p, Vector3 pos, Vector3 dir);
  float uniform();  // 0..1 from the own stream
  void refreshBots();

  std::uint64_t state_ = 0;
  Mode mode_ = Mode::Collect;
  int modeStage_ = -1;      // the stage the mode and sweep were chosen for
  int laneStage_ = -1;      // lined up on the own lane of this stage's gate
  std::vector<Vector3> sweep_;  // serpentine over the stage's snow
  int sweepAt_ = 0;
  float heading_ = 0.0f;    // wander, degrees
  float pause_ = 0.0f;      // seconds left standing
  float extraSnow_ = 0.0f;  // this trip's overshoot
  void newTrip();
  // Getting nowhere while steering: how long it has watched, how far it got, and the back-off.
  Vector3 lastPos_{};
  bool haveLast_ = false;
  float watched_ = 0.0f;
  float travelled_ = 0.0f;
  float backOff_ = 0.0f;
  Vector3 backOffDir_{};
  float botsRefresh_ = 0.0f;
  float attentionLeft_ = 0.0f;
  bool attentive_ = true;
  std::vector<Ref<AIcontroller>> bots_;
  std::vector<Ref<GameObject>> hazards_;
};

}  // namespace flurry
