#pragma once
// Plays the race the way a newcomer does, through the joystick alone, so that how hard a level
// is can be measured. Its rules are fixed (README "The novice"), so that a change of its figure
// is a change of the level, never of the player:
// - it acts on what it saw 0.4 s ago (the stick follows the decisions of 0.4 s before);
// - its stick wanders round the way it means by up to 30 degrees (20 on a lane);
// - it sweeps by eye: the nearest snow tile of its stage in sight (within 7 units, not behind
//   it), skipping the last four it rolled over; none in sight: the nearest of the stage;
// - it heads for its own lane as soon as it holds 0.25 of snow, pushes up the ramp until the
//   ramp is full or its snow is gone, and walks back down to the snow when it is gone;
// - staircases it climbs at once; after the last gate it runs for the finish;
// - it pays no heed to bots, nor to any hazard until that hazard has knocked it down once;
//   from then on it steers clear of that one (2.5 units);
// - pressed against something for 3 s (under half a unit of headway) it backs off for 0.8 s.
// It reads only what is on screen and never writes game state.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace flurry {

class Eliminater;
class LevelBehaiour;
class PLayerController;

class NovicePlayer : public Component {
 public:
  /// Stream seed; 0 takes one from the engine's Random when it starts.
  std::uint64_t seed = 0;
  /// The racer steered; null: PLayerController::instance.
  Ref<PLayerController> player;

  /// Seconds between seeing and acting.
  static constexpr float kReaction = 0.4f;
  /// Snow held (ramp fractions) that sends it to its ramp.
  static constexpr float kSomeSnow = 0.25f;
  /// How far it looks for snow, in units.
  static constexpr float kSight = 7.0f;

  /// Takes its seed.
  void Start() override;
  /// Decides where to go and sets the scripted stick to the decision of kReaction ago.
  void Update() override;
  /// Lets go of the stick.
  void OnDisable() override;

 private:
  enum class Mode { Collect, Build };
  Vector3 chooseTarget(PLayerController* p, LevelBehaiour* level, Vector3 pos, bool& onLane);
  Vector3 snowTarget(LevelBehaiour* level, int stage, Vector3 pos);
  Vector3 laneTarget(Eliminater* gate, Vector3 pos, bool& onLane);
  Vector3 keepClear(Vector3 pos, Vector3 dir);
  void noteHit(Vector3 pos);
  float uniform();

  std::uint64_t state_ = 0;
  Mode mode_ = Mode::Collect;
  int modeStage_ = -1;
  bool goingDown_ = false;  // out of snow on a half ramp: back down to the snow
  Ref<Transform> tile_;
  std::deque<Transform*> rolled_;  // the last tiles reached (compared only, never followed)
  float error_ = 0.0f, errorGoal_ = 0.0f, errorLeft_ = 0.0f;  // the stick's wander, degrees
  struct Decision {
    double at;  // game seconds
    Vector3 dir;
  };
  std::deque<Decision> seen_;
  bool wasDown_ = false;
  std::vector<Ref<GameObject>> learnt_;  // hazards that have knocked it down
  Vector3 lastPos_{};
  bool haveLast_ = false;
  float watched_ = 0.0f, travelled_ = 0.0f, backOff_ = 0.0f;
  Vector3 backOffDir_{};
};

}  // namespace flurry
