#pragma once
// Moves its object along a SplineComputer at a steady speed, raising the triggers it crosses and
// an end notice when it arrives.
#include "platform/component.h"
#include "platform/listener_list.h"
#include "platform/ref.h"
#include "platform/spline_computer.h"

namespace flurry {

/// What a follower does when it reaches an end of the path.
enum class SplineWrapMode {
  /// Stops at the end (it stays there, following on, until moved).
  Clamp,
  /// Jumps back to the other end and goes on; the triggers are crossed again each lap.
  Loop,
};

class SplineFollower final : public Component {
 public:
  /// The path followed; null: the follower does nothing.
  Ref<SplineComputer> spline;
  /// While on, moves every frame by followSpeed × scaled frame time.
  bool follow = true;
  /// Units per second along the path; negative runs towards the start.
  float followSpeed = 1.0f;
  /// Fraction taken at Start, unless setPercent was called before.
  double startPosition = 0.0;
  SplineWrapMode wrapMode = SplineWrapMode::Clamp;
  /// Writes the path position to the object.
  bool applyPosition = true;
  /// Turns the object's forward along the path.
  bool applyRotation = true;
  /// Trigger group watched; -1: every group.
  int triggerGroup = -1;
  /// Where the follower is now (read-only for game code: move it with setPercent).
  SplineSample result;

  /// Raised with the fraction reached (1.0) when the follower arrives at the end.
  ListenerList<double> onEndReached;
  /// Raised with the fraction reached (0.0) when a backwards follower arrives at the start.
  ListenerList<double> onBeginningReached;

  /// Current fraction 0..1.
  double percent() const { return result.percent; }
  /// Puts the follower at a fraction (clamped) and moves the object there; crosses no trigger.
  void setPercent(double p);
  /// Puts it back at `p` (default: startPosition) so the path and its triggers run again.
  void Restart(double p);
  void Restart() { Restart(startPosition); }
  /// Moves along the path by `distance` units at once, raising what it crosses.
  void Move(float distance);

  void Start() override;
  void Update() override;
  void hashState(Hasher& h) const override;

 private:
  void apply();
  bool placed_ = false;  // setPercent ran before Start
};

}  // namespace flurry
