#include "race/ball_trigger.h"

#include "platform/physics.h"

namespace flurry {

void Ball_trigger::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("SnowBall") && onBallHit) onBallHit();
}

}  // namespace flurry
