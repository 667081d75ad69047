/*
 * Forwards each touched collider to the runner, whose pickUp filters it.
 */
#include "goldrush/runner_pick_up.h"

#include "goldrush/player_cont.h"

namespace flurry {

void RunnerPickUp::OnTriggerEnter(Collider* other) {
  if (PlayerCont* r = runner.get()) r->pickUp(other);
}

}  // namespace flurry
