#include "race/ai_controller.h"

namespace flurry {

void AIcontroller::setMyTargetTiles() {}
void AIcontroller::startAi() { move = true; }
void AIcontroller::stopAi() { move = false; }
void AIcontroller::startMovingAfterLift() {}
void AIcontroller::startMovingAfterRide() {}
void AIcontroller::startMovingAfterSlide() {}
void AIcontroller::Death() {}

}  // namespace flurry
