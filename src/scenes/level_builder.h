#pragma once
// Expands a level file into the object tree the race walks:
//
//   layout (LevelBehaiour)
//     Stage k
//       Platform                 walkable slab
//       Tiles (ColorPlacer)      direct children: the snow tiles, tagged "cude"
//       Fences                   solid rails down both sides and along the edges
//       Gate (Eliminater)        Stair0..3 (Stairs), lanes side by side at the far edge
//         StairN
//           Looks
//             Staircase          child 0 Rails, child 1 Steps (each step's child 0 its marker;
//                                the top step tagged "nth")
//             Ramp               child 0 Guide, child 1 FillerBody (= fillerScalerParent)
//                                  Surface (walkable), Tip / FillerCollider ("SnowFiller")
//           Lift|Ride|Slide      optional LiftManager / RideManager / SlideManager with their
//                                paths and looks (ride_builder.h)
//       GateTrigger              tagged "gate" (its collider on at staircase gates only)
//       Starts (StartPoint)      stage 0 only
//     Finish                     platform, fences, FinishTrigger tagged "Finish" (Boss: a
//                                finishtrigger volume instead)
//     LevelEnd (LevelCompleteAnim; Boss: LevelCompleteAnim1 and the Gorilla)
//       PlayerEndPos, EndPath (SplineComputer, trigger group 0: the markers), FinishLine
//
// The course runs along +z from the layout's origin; each stage stands `rise` higher than the
// one before and `length` further on. Each Stairs is handed its pieces (gate, looks, the step
// markers othstep / nthstep, ramp body and filler, rideKind and the ride's manager), so racers
// never walk this tree by child index.
#include <string>

#include "platform/object.h"
#include "scenes/level_file.h"

namespace flurry {

class LevelBuilder {
 public:
  /// Snow tiles are this many units square.
  static constexpr float kTile = 0.8f;
  /// Lane spacing and lane width at a gate.
  static constexpr float kLanePitch = 1.6f, kLaneWidth = 1.4f;
  /// Highest step of a staircase, in units (below the navigation's climb).
  static constexpr float kMaxStepRise = 0.3f;

  /// Lane x of stair i (0..3) in layout units.
  static float laneX(int i) { return (float(i) - 1.5f) * kLanePitch; }

  /// Builds `setup` under `parent` (null: a root of the active scene) as an object named `name`.
  /// Awake of the new tree runs once it is complete.
  static GameObject* build(const LevelSetup& setup, const std::string& name, Transform* parent = nullptr);
  /// Reads `file` (inside assets/levels/) and builds it; a bad file is refused with its error line
  /// and the short fallback course is built instead, so a race can still run.
  static GameObject* buildFile(const std::string& file, const std::string& name, Transform* parent = nullptr);
  /// The one-stage course used in place of a refused file.
  static LevelSetup fallback();
};

}  // namespace flurry
