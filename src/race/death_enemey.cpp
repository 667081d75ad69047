/*
 * Makes the box a trigger before enabling it, so switching it on adds no solid obstacle.
 */
#include "race/death_enemey.h"

namespace flurry {

void DeathEnemey::Awake() { instance = this; }

void DeathEnemey::EnemeyDeathEvent() {
  if (!boxcollider) return;
  boxcollider->isTrigger = true;
  boxcollider->setEnabled(true);
}

}  // namespace flurry
