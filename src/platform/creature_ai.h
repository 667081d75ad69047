#pragma once
// A creature that walks the navigation mesh along a route of stops to a goal: the animals of the
// Boss race. Where the mesh does not reach the next stop (a gap, an unbuilt ramp) the creature
// leaps the rest of the way. It carries a display name and health for its health bar.
#include <functional>
#include <string>
#include <vector>

#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

/// One stop on a creature's way.
struct CreatureWaypoint {
  /// World position of the stop, on (or near) the navigation mesh.
  Vector3 position{};
  /// Seconds of scaled time it stands there before going on.
  float pauseSeconds = 0.0f;
  /// Goes there at its running speed instead of its walking speed.
  bool run = false;
};

class CreatureAI : public Component {
 public:
  /// The name its health bar shows.
  std::string displayName = "Animal";
  /// Health it starts with (the health bar's maximum).
  float startingHealth = 100.0f;
  /// Health now; 0 or less is dead.
  float currentHealth = 100.0f;
  /// Walking speed, units per second.
  float walkingSpeed = 2.0f;
  /// Running speed, units per second.
  float runningSpeed = 4.0f;
  /// Units above the straight line at the top of a leap.
  float leapHeight = 1.6f;
  /// Seconds of scaled time per unit of a leap's length (at least 0.5 s a leap).
  float leapSecondsPerUnit = 0.12f;
  /// Within this many units (across the ground) a stop counts as reached.
  float arriveDistance = 0.35f;
  /// Where it heads after its last stop; null: its route's last stop is the end.
  Ref<Transform> goal;
  /// The stops before the goal, in order (filled by planRoute when that is set).
  std::vector<CreatureWaypoint> route;
  /// Works out the route when the creature first moves (the world is in place by then); unset:
  /// the route as given.
  std::function<std::vector<CreatureWaypoint>(CreatureAI& self)> planRoute;
  /// Called once when it has reached its goal (or its last stop).
  std::function<void(CreatureAI& self)> onGoalReached;
  /// Its walker on the mesh (found on the object when unset).
  Ref<NavMeshAgent> agent;

  /// Index of the stop it is heading for (route.size() for the goal).
  int nextStop = 0;
  /// Going at running speed now.
  bool running = false;
  /// In the air over a gap.
  bool leaping = false;
  /// It has reached the goal and stands.
  bool reachedGoal = false;

  /// Creatures live in the hierarchy now (a health bar with none about has nothing to look for).
  static int liveCount() { return live_; }
  void OnEnable() override { ++live_; }
  void OnDisable() override { --live_; }
  /// Takes its agent, plans its route and sets off.
  void Start() override;
  /// Keeps the agent's speed on the walking or running speed (they may change at any time).
  void Update() override;
  /// The whole way: each stop, then the goal.
  Routine roam();
  /// Goes to one point: walks on the mesh as far as it reaches, then leaps the rest.
  Routine goTo(Vector3 target, bool run);

 private:
  static inline int live_ = 0;
  Routine leapTo(Vector3 target);
  float groundDistance(Vector3 target) const;
};

}  // namespace flurry
