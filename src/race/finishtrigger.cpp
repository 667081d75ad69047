/*
 * Sorts arrivals by tag and hands them to the current race; without a race, or with another tag,
 * nothing is reported.
 */
#include "race/finishtrigger.h"

#include "platform/physics.h"
#include "race/race_context.h"

namespace flurry {

void finishtrigger::OnTriggerEnter(Collider* other) {
  RaceContext* race = RaceContext::current();
  if (!other || !race) return;
  if (other->CompareTag("Player")) race->bossPlayerFinished();
  else if (other->CompareTag(kAnimalTag)) race->animalFinished(other->gameObject());
}

}  // namespace flurry
