#pragma once
// On every racer: an object tagged "Obstacle" that meets the racer knocks it down, unless the
// racer is shielded. The player is looked at first; a bot only when no unshielded player is there.
#include <set>

#include "platform/object.h"

namespace flurry {

class AIcontroller;
class PLayerController;

class ObstacleCollider : public Component {
 public:
  /// The player component on the same object, if any (found on the first frame).
  Ref<PLayerController> player;
  /// The bot component on the same object, if any (found on the first frame).
  Ref<AIcontroller> ai;
  /// Radius of the two spheres (knees and chest) that stand for the racer's body, in units.
  float bodyRadius = 0.5f;

  /// Looks up the player and bot components on its own object.
  void Start() override;
  /// Finds the obstacles touching the body this step; each new one is a collision.
  void FixedUpdate() override;
  /// A collision with an obstacle: knocks the racer down unless it is invincible.
  void hitObstacle();

 private:
  std::set<Object*> touching_;  // obstacles overlapping the body at the previous step
};

}  // namespace flurry
