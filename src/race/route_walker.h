#pragma once
// A fixed route through a layout for the player, steered through the joystick alone: sweep each
// stage's snow row by row, push the own ramp full (or climb the own staircase), cross, and walk
// into the finish. It proves a layout can be completed; it does not race anybody.
#include <vector>

#include "platform/object.h"

namespace flurry {

class LevelBehaiour;
class PLayerController;

class RouteWalker : public Component {
 public:
  /// The racer steered; it must be on this object.
  Ref<PLayerController> racer;
  /// The layout walked.
  Ref<LevelBehaiour> level;
  /// Distance at which a waypoint counts as reached, in units.
  float reach = 0.6f;

  /// Finish reached or the racer's win has begun.
  bool finished() const { return finished_; }
  /// Stage the route is working on.
  int stage() const { return stage_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  enum class Step { Sweep, ToGate, Push, Cross, ToFinish, Done };
  void planSweep();
  void steerTo(Vector3 target);
  void steerAlong(Vector3 dir);
  Vector3 dodge(Vector3 dir) const;
  static constexpr float kDodgeRadius = 1.8f;

  Step step_ = Step::Sweep;
  int stage_ = 0;
  std::vector<Vector3> waypoints_;
  std::size_t next_ = 0;
  float stepTime_ = 0.0f;
  bool finished_ = false;
};

}  // namespace flurry
