#pragma once
// The runner's pick-up volume: a trigger sphere on a child of the runner, with a kinematic
// body so it meets batteries at home and loose ones alike, that hands what it touches to the
// runner. The capsule itself stays solid (doors, boards and step guards stop it).
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace flurry {

class PlayerCont;

class RunnerPickUp final : public Component {
 public:
  /// The runner it picks up for.
  Ref<PlayerCont> runner;
  /// Passes a touched battery on.
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace flurry
