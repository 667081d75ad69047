#pragma once
// A navigation blocker that comes and goes: while its navigation obstacle is on, the bots'
// paths route round it; it stays on, then off, for a whole number of seconds from 5 to 9 each
// time, drawn anew for every period.
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class Obstacle : public Component {
 public:
  /// The box the bots must walk round while it is enabled (found on the object when unset).
  Ref<NavMeshObstacle> meshObstacle;
  /// Shown while the obstacle is on so racers can see it; null: nothing shown.
  Ref<GameObject> look;

  /// Takes its navigation obstacle and starts the endless on/off routine.
  void Start() override;
  /// Wait a frame, then: on for 5..9 s, off for 5..9 s, for ever.
  Routine cycle();

 private:
  void show(bool on);
};

}  // namespace flurry
