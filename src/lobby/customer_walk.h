#pragma once
// What moves a lobby customer: a loop of points on the walking mesh, one of them at a counter,
// where it shows its demand, waits, turns happy and walks on.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace flurry {

class CharacterVisual;
class NavMeshAgent;
class NPCUiHandler;

class CustomerWalk final : public Component {
 public:
  /// The loop, world positions on the mesh, walked in order and round again.
  std::vector<Vector3> loop;
  /// The point of `loop` at the counter.
  int counterStop = 0;
  /// Seconds spent at the counter (the demand shows for 5 of them, then the happy face).
  float waitSeconds = 6.0f;
  /// Seconds before the first step, so customers of one counter arrive apart.
  float startDelay = 0.0f;
  /// The point of `loop` it heads for first.
  int startAt = 0;
  /// The customer's agent.
  Ref<NavMeshAgent> agent;
  /// The customer's bubbles.
  Ref<NPCUiHandler> bubbles;
  /// The customer's body, posed walking while it moves.
  Ref<CharacterVisual> visual;

  void Start() override;
  /// Walks or stands as the agent does.
  void Update() override;

 private:
  Routine walk();
};

}  // namespace flurry
