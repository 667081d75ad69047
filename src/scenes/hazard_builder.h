#pragma once
// Turns a freshly built layout's hazard spots into hazards and dresses it with scenery:
//
//   Stage k
//     Hazard <kind>              the level file's spot, kept; its hazard is built under it:
//       roller                   Roller (tagged "Obstacle") rolling across the stage
//       swing                    Frame, Pivot / Arm / Head (tagged "Obstacle") swinging across
//       sweeper                  Post (solid), Bar (tagged "Obstacle") turning round it
//       spikes                   Base, Spikes (tagged "Obstacle") popping up and sinking
//       blocker                  Obstacle + NavMeshObstacle, Barrier (its look while it stands)
//       lightning                Cloud (Lightning) with its Bolt, beside the stage
//       pond                     Island with Water (WaterTween), beside the stage
//       powerup                  PowerUp: RVPoint of the spot's power with its trigger, Orb,
//                                Video (paid marker) and Free (free marker); hidden
//     PowerUps                   RewardedPoints turning the stage's PowerUp points
//     Arrow                      ArrowIndicatorTween on the player's lane before the gate
//     Tiles/Tile                 each with AddMaterials
//   Finish/LevelEnd/Chute
//     EndWall                    with `end.wall`: ObstacleWall, Brick (intact), Pieces (loose)
//   Finish/LevelEnd/Gorilla      Boss layouts: DeathEnemey with its sensing box, off
#include "platform/object.h"
#include "scenes/level_file.h"

namespace flurry {

class HazardBuilder {
 public:
  /// Expands the hazards of `setup` inside `layout` (built by LevelBuilder from the same setup).
  /// Called while the build still holds Awake back.
  static void build(Transform* layout, const LevelSetup& setup);
};

}  // namespace flurry
