#pragma once
// On a snow tile: remembers where the tile first stood so it can be put back, and can let racers
// through it for a second.
#include "platform/object.h"
#include "platform/physics.h"

namespace flurry {

class AddMaterials : public Component {
 public:
  /// The tile's world position on its first frame.
  Vector3 FirstPosition{};
  /// The tile's collider (its first one).
  Ref<Collider> thisCollider;

  /// Stores the position and takes the collider.
  void Start() override;
  /// Back at FirstPosition, unrotated, with no parent.
  void BackToFirstPosition();
  /// Collider off for 1 s of scaled time, then on again.
  void inCollide();
};

}  // namespace flurry
