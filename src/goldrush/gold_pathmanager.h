#pragma once
// A Gold Rush path: a row of unbuilt steps leading off the yard to a goal. The step finder
// under the runner builds the next step for one battery each; the last step saves the path
// finished ("pathVal" + srNo = 1), logs "Gold_Mode_Level_Complete" and, 0.8 s later, calls the
// run manager's onCompletePath. An unbuilt step has a guard across it, so the runner only walks
// what it has built. In a monster run every path shows built and nothing is saved.
#include <vector>

#include "platform/mesh_renderer.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace flurry {

class BuyPoint;
class GoldDoorBehaviour;

class GoldPathmanager final : public Component {
 public:
  /// Path number: keys the path's, its door's and its buy point's saved state.
  int srNo = 0;
  /// The path's door.
  Ref<GoldDoorBehaviour> door;
  /// The path's buy point.
  Ref<BuyPoint> buyPoint;
  /// The goal's flag, raised when the path is finished.
  Ref<Transform> unlockObject;
  /// The steps in building order; each step's first child is its unbuilt marker.
  std::vector<Ref<MeshRenderer>> meshes;
  /// One guard per step, solid while the step is unbuilt.
  std::vector<Ref<Collider>> guards;
  /// Index of the next step to build.
  int currentPath = 0;
  /// The path was finished in this visit (its completion has started).
  bool completedNow = false;

  /// Restores the saved (or monster-run) state.
  void Awake() override;
  /// Builds the next step.
  void updatePath();
  /// Every step's renderer on or off, every marker the opposite (guards follow the renderers).
  void setAllPath(bool built);
  /// Logs the completion, waits 0.8 s and calls the run manager's onCompletePath.
  Routine waitComplete();
  /// The path is finished (saved, or every step shown in a monster run).
  bool finished() const;

 private:
  void raiseFlag();
  void showStep(int i, bool built);
};

}  // namespace flurry
