#pragma once
// Confetti at the end of the win ball's run: plays when the rolling win ball passes.
#include <vector>

#include "platform/object.h"

namespace flurry {

class FinishLine : public Component {
 public:
  /// Spots that burst with confetti (each at its own position, in its renderer's colour).
  std::vector<Ref<GameObject>> particlesystem;

  /// Plays every spot when a collider tagged "SnowBall" enters.
  void OnTriggerEnter(Collider* other) override;
  /// Bursts at every spot now.
  void play();
};

}  // namespace flurry
