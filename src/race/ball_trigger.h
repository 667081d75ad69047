#pragma once
// The gorilla's body: the Boss race's win ball hitting it ends the boss.
#include <functional>

#include "platform/object.h"

namespace flurry {

class Ball_trigger : public Component {
 public:
  /// What the win ball's hit sets off; the race manager points it at its Dead_Gorilla().
  static inline std::function<void()> onBallHit;

  /// Calls onBallHit (when set) for a collider tagged "SnowBall".
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace flurry
