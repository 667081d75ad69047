#pragma once
// The recent ground points of a rolling ball, drawn as a ribbon of pressed snow behind it.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

class TrailPoints : public Component {
 public:
  std::vector<Vector3> points;                ///< oldest first, world space
  float width = 0.7f;                         ///< ribbon width, world units
  Color color{0.80f, 0.87f, 0.96f, 1.0f};     ///< pressed snow
  int maxPoints = 160;                        ///< older points fall off the tail
  float minDistance = 0.2f;                   ///< units the object moves before a new point
  bool autoRecord = true;                     ///< records the object's own position every frame
  float groundOffset = 0.02f;                 ///< lifts the ribbon off the surface it lies on

  /// Appends a point (dropping the oldest past maxPoints).
  void addPoint(Vector3 p);
  void clear() { points.clear(); }

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace flurry
