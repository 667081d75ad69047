/*
 * Passes the snowball's trigger contact on to the current race; without one, nothing happens.
 */
#include "race/ball_trigger.h"

#include "platform/physics.h"
#include "race/race_context.h"

namespace flurry {

void Ball_trigger::OnTriggerEnter(Collider* other) {
  RaceContext* race = RaceContext::current();
  if (other && race && other->CompareTag("SnowBall")) race->ballHitGorilla();
}

}  // namespace flurry
