#pragma once
// The recent ground points of a rolling ball, drawn as a ribbon of pressed snow behind it.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

/// One cross-section of a trail's ribbon: its two edges and how opaque it is there.
struct RibbonEdge {
  Vector3 right, left;  ///< world space, at the point's height, seen along the trail's way
  float fade = 1;       ///< 0 at the tail's very end, 1 from a fifth of the way in
};

/// A ribbon through recent points, drawn flat on the ground while active and enabled.
class TrailPoints : public Component {
 public:
  std::vector<Vector3> points;                ///< oldest first, world space
  float width = 0.7f;                         ///< ribbon width, world units
  Color color{0.80f, 0.87f, 0.96f, 1.0f};     ///< pressed snow
  int maxPoints = 160;                        ///< older points fall off the tail (at least 2 are kept)
  float minDistance = 0.2f;                   ///< units the object moves before a new point
  bool autoRecord = true;                     ///< records the object's own position every frame
  float groundOffset = 0.02f;                 ///< lifts the ribbon off the surface it lies on

  /// Appends a point (dropping the oldest past maxPoints).
  void addPoint(Vector3 p);
  /// Forgets every point (a racer knocked down or sent back to the start).
  void clear() { points.clear(); }
  /// The ribbon's cross-sections, oldest first, one per point that moved on from the last
  /// (seen from above). Neighbouring sections share their edges, so the ribbon bends without
  /// gaps on the outside of a turn or doubled snow on the inside; a sharp turn's joint is
  /// mitred up to twice the half width. Fewer than two sections: nothing to draw.
  std::vector<RibbonEdge> ribbon() const;

  /// Records the object's position when autoRecord is on and it moved far enough.
  void LateUpdate() override;
  /// Joins the render world's list of things to draw.
  void OnEnable() override;
  /// Leaves it.
  void OnDisable() override;
};

}  // namespace flurry
