#pragma once
// One playable layout: per stage a tile group and a gate, the start positions and the end path.
#include <vector>

#include "flow/level_complete_anim.h"
#include "platform/object.h"
#include "race/eliminater.h"
#include "state/color_placer.h"
#include "state/start_point.h"

namespace flurry {

class LevelBehaiour : public Component {
 public:
  /// The snow-tile groups, one per stage, in hierarchy order.
  std::vector<Ref<ColorPlacer>> tilesManager;
  /// The stage gates, one per stage, in hierarchy order.
  std::vector<Ref<Eliminater>> eliminaters;
  /// Start positions; null when the layout has none.
  Ref<StartPoint> startPoint;
  /// The level-end path of the win ball; null when the layout has none.
  Ref<LevelCompleteAnim> levelCompleteAnim;
  /// Authored camera spot; nothing reads it in a race.
  Ref<Transform> startCamera;
  /// Authored skip spot; nothing reads it in a race.
  Ref<Transform> skipLevelPoint;
  /// The bots' pace on this layout, times their authored speed: one draw per race from
  /// botPaceFrom to botPaceTo.
  float botPaceFrom = 1.0f, botPaceTo = 1.0f;
  /// Snow tiles a bot visits per trip: drawn uniformly from botTilesFrom to botTilesTo inclusive.
  int botTilesFrom = 5, botTilesTo = 14;

  /// Gathers the pieces among the descendants and fills every tile group.
  void Awake() override;
  /// The same gathering, callable again after the layout changed.
  void collect();
  /// This race's pace of the bots: drawn (engine Random) at the first call, the same after.
  float botPace();

 private:
  float pace_ = -1.0f;
};

}  // namespace flurry
