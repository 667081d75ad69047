#pragma once
// A monster of the monster run: a navigation agent that walks the yard's mesh towards its
// destination (the runner), turning the way it walks. Reaching the runner knocks it down
// (PlayerCont::Death); the monster then stands for a moment so the runner can get away.
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace flurry {

class PlayerCont;

class GoldRushMonster final : public Component {
 public:
  /// Taken from its own object on the first frame.
  Ref<NavMeshAgent> agent;
  /// Chase target, set with the scene.
  Ref<Transform> destination;
  /// Set: the monster stands still.
  bool wait = false;
  /// The rotation it turns towards.
  Quaternion val{};
  /// Reach, units between the monster's and the runner's feet, that counts as caught.
  float catchDistance = 1.1f;
  /// Seconds it stands after catching the runner.
  float restAfterCatch = 2.0f;
  /// Runners caught in this visit.
  int catches = 0;

  /// Takes its agent.
  void Start() override;
  /// Chases and catches.
  void Update() override;

  /// Moves the destination to `pos` (the int is not used).
  void setCustomerBeh(int, Vector3 pos);
  /// Does nothing.
  void onDoneActionUpdate(int) {}
  /// The agent has arrived or has nowhere to go.
  bool ReachedDestinationOrGaveUp() const;

 private:
  void catchRunner(PlayerCont* runner);
};

}  // namespace flurry
