#pragma once
// A note flying off at a payment: it heads for its target and is gone in 0.6 s.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace flurry {

class MoveCoins final : public Component {
 public:
  /// Not used.
  float speed = 10.0f;
  /// Where it flies (its local position is the goal).
  Ref<Transform> target;
  /// Flying.
  bool startMove = false;

  void Start() override;
  void Update() override;

 private:
  Routine launch();
};

}  // namespace flurry
