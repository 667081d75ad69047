#pragma once
// A path through points in world space, with trigger groups along it. Positions along the path
// are fractions 0..1 of its length (a fraction is a share of distance, not of control points),
// so a follower at a constant speed covers equal fractions in equal times.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/listener_list.h"
#include "platform/math.h"

namespace flurry {

class SplineFollower;

/// Which direction of travel over a trigger raises it.
enum class SplineTriggerType { Forward, Backward, Double };

/// A marker at a fraction of the path. Followers raise it once each time they cross it.
struct SplineTrigger {
  /// Name for scene builders and logs.
  std::string name;
  /// Fraction 0..1 of the path where it sits.
  double position = 0.0;
  /// Crossing direction that raises it.
  SplineTriggerType type = SplineTriggerType::Forward;
  /// A disabled trigger is crossed silently.
  bool enabled = true;
  /// Called with the follower that crossed it.
  ListenerList<SplineFollower*> onCross;
  /// Adds a crossing listener; returns its id.
  ListenerId AddListener(std::function<void(SplineFollower*)> fn) { return onCross.add(std::move(fn)); }
  /// Removes one crossing listener by id.
  bool RemoveListener(ListenerId id) { return onCross.remove(id); }
  /// Removes every crossing listener.
  void RemoveAllListeners() { onCross.clear(); }
};

/// A named list of triggers.
struct SplineTriggerGroup {
  std::string name;
  std::vector<SplineTrigger> triggers;
  /// Appends a trigger and returns it (valid until the group's list changes size).
  SplineTrigger& AddTrigger(double position, std::string triggerName = "",
                            SplineTriggerType type = SplineTriggerType::Forward);
};

/// A point on the path: where it is, which way the path runs there, and its fraction.
struct SplineSample {
  Vector3 position{};
  /// Unit tangent in the direction of increasing fraction.
  Vector3 forward{0, 0, 1};
  double percent = 0.0;
};

/// A smooth path (centripetal Catmull-Rom) through `points`. The curve passes through every
/// point; with fewer than two points it is a single spot of length 0.
class SplineComputer final : public Component {
 public:
  /// Control points in world space; the path is rebuilt whenever they change.
  std::vector<Vector3> points;
  /// Trigger groups; followers watch all of them unless told otherwise.
  std::vector<SplineTriggerGroup> triggerGroups;

  /// Total length in world units.
  float CalculateLength() const;
  /// Point at a fraction (clamped to 0..1).
  Vector3 EvaluatePosition(double percent) const;
  /// Unit tangent at a fraction (clamped to 0..1).
  Vector3 EvaluateDirection(double percent) const;
  /// Position, tangent and fraction together.
  SplineSample Evaluate(double percent) const;
  /// Fraction reached by travelling `distance` units from `from` (negative: backwards),
  /// clamped to 0..1.
  double Travel(double from, float distance) const;
  /// Fraction at `distance` units from the start, clamped to 0..1.
  double percentAtDistance(float distance) const { return Travel(0.0, distance); }
  /// Distance in units from the start to a fraction.
  float distanceAt(double percent) const;
  /// Fraction of the path point nearest to `point`.
  double Project(Vector3 point) const;
  /// Group by index, or null (with a log line) when out of range.
  SplineTriggerGroup* triggerGroup(int index);

  /// Raises every enabled trigger of the watched groups that a move from `from` to `to` crosses,
  /// in the order of travel. `group` -1 watches every group.
  void CheckTriggers(double from, double to, SplineFollower* who, int group = -1);

 private:
  void rebuild() const;
  // Dense polyline of the curve with cumulative lengths; refreshed when `points` changes.
  mutable std::vector<Vector3> cachedPoints_;
  mutable std::vector<Vector3> samples_;
  mutable std::vector<float> lengths_;
  mutable bool built_ = false;
};

}  // namespace flurry
