#pragma once
// A flashing bolt over the course: shown 5 s, hidden 5 s, for ever.
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class Lightning : public Component {
 public:
  /// The bolt that flashes; null: the routine only waits.
  Ref<GameObject> lightning;

  /// Starts the endless flashing routine.
  void Start() override;
  /// Wait a frame, then: shown 5 s, hidden 5 s, for ever.
  Routine flash();
};

}  // namespace flurry
