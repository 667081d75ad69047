#pragma once
// The endless snow plain a course floats over.
#include "platform/component.h"

namespace flurry {

/// A plain at its object's world height, reaching past the fog on every side. Seen from above
/// the course it is all haze, the fog colour every frame is cleared to, so the renderer spends
/// no pixels on it: it only clips away whatever lies under it (the roots of the hills resting on
/// it) and lays the blob shadow of something above nothing else on it. Live while active and
/// enabled; with several live, the highest counts.
class GroundPlane : public Component {
 public:
  /// The plain's height, world units.
  float height() const;

  /// Joins the render world's list.
  void OnEnable() override;
  /// Leaves it.
  void OnDisable() override;
};

}  // namespace flurry
