#pragma once
// The furrow a racer's ball leaves in the snow, and the snow it has rolled up: while the ball
// rolls over a snow surface, totalLengthDrawn grows with the ground covered. That length is the
// racer's snow stock; game code spends it (filling a ramp) or empties it (a knock-down) by
// writing the field. The recent furrow points are kept for the renderer.
#include <deque>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

/// One point of the furrow.
struct TrailPoint {
  /// World position on the ground.
  Vector3 position{};
  /// Furrow width there, in units.
  float width = 0.0f;
  /// Seconds (scaled) since it was laid.
  float age = 0.0f;
};

class SnowTrail final : public Component {
 public:
  /// The snow stock: grows by `rate` per unit of ground covered on snow. Game code may write it.
  float totalLengthDrawn = 0.0f;
  /// Stock gained per unit of horizontal distance rolled on snow. A stage's snow is about 40
  /// units of path, so 0.03 makes sweeping a stage worth a little over 1.0.
  float rate = 0.03f;
  /// World units from the object's position down to the bottom of the ball. Fixed, not scaled:
  /// the ball starts at size 0 and must still find the snow it grows from.
  float bottomOffset = 0.0f;
  /// How far above the ball's bottom the downward ray starts, in units.
  float rayStartHeight = 0.25f;
  /// How far below the ball's bottom the ground may be and still count as touched, in units.
  float groundTolerance = 0.5f;
  /// Furrow width in local units (scaled with the object's world scale x).
  float width = 1.0f;
  /// Lays points and grows the stock while set.
  bool emitting = true;
  /// Least spacing between furrow points, in units.
  float minVertexDistance = 0.15f;
  /// Seconds a furrow point lasts.
  float lifetime = 4.0f;
  /// A move longer than this in one frame is a teleport (a racer put back on its start), not
  /// rolling, and draws nothing.
  float maxStepDistance = 3.0f;
  /// Points kept at most; the oldest go first.
  static constexpr int kMaxPoints = 64;

  /// The recent furrow, oldest first.
  const std::deque<TrailPoint>& points() const { return points_; }
  /// Whether the last frame's ray found snow under the ball.
  bool onSnow() const { return onSnow_; }
  /// Drops the furrow points (the stock is left alone).
  void Clear() { points_.clear(); }

  void OnEnable() override;
  void Update() override;
  void hashState(Hasher& h) const override;

 private:
  bool snowBelow(Vector3 bottom, Vector3& ground) const;
  void lay(Vector3 ground);

  std::deque<TrailPoint> points_;
  Vector3 previous_{};
  bool havePrevious_ = false;
  bool onSnow_ = false;
};

}  // namespace flurry
