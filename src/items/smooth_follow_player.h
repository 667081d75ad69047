#pragma once
// Keeps its object over the player: the player's x and z, and a height that glides towards the
// player's height plus offset.y.
#include "platform/math.h"
#include "platform/object.h"

namespace flurry {

class SmoothFollowPlayer : public Component {
 public:
  Ref<Transform> player;
  /// Only y is used.
  Vector3 offset{};
  /// Only y is used: the height's glide rate per second.
  Vector3 damping{0, 5, 0};

  void LateUpdate() override;
};

}  // namespace flurry
