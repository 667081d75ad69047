#pragma once
// A sensing volume that an enemy's death switches on; it reacts to nothing else.
#include "platform/object.h"
#include "platform/physics.h"

namespace flurry {

class DeathEnemey : public Component {
 public:
  /// The last one created; null once it is destroyed.
  static inline Ref<DeathEnemey> instance;
  /// Its sensing volume, off until the death.
  Ref<BoxCollider> boxcollider;

  /// Becomes the instance.
  void Awake() override;
  /// Switches the sensing volume on as a trigger.
  void EnemeyDeathEvent();
};

}  // namespace flurry
