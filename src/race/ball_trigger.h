#pragma once
// The gorilla's body: the Boss race's win ball hitting it ends the boss.
#include "platform/object.h"

namespace flurry {

class Ball_trigger : public Component {
 public:
  /// Tells the race (its ballHitGorilla) when a collider tagged "SnowBall" arrives.
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace flurry
