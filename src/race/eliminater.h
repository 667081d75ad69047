#pragma once
// A stage gate: the lanes racers cross to the next stage, and the order they passed in.
#include <vector>

#include "platform/object.h"
#include "race/stairs.h"

namespace flurry {

class Eliminater : public Component {
 public:
  /// Authored; nothing reads it in a race.
  int totalicangive = 0;
  /// Number of thischar calls received.
  int count = 0;
  /// 0: a gate of staircases; 1: a gate of snow-filler ramps; anything else leaves the looks alone.
  int type = 0;
  /// Racers in the order of their thischar calls, repeats included.
  std::vector<Ref<GameObject>> colorgivento;
  /// Every Stairs among the gate's descendants, in hierarchy order (lanes 0..3 first).
  std::vector<Ref<Stairs>> Stairs_;

  /// Gathers the lanes and shows the look of the gate's type.
  void Awake() override;
  /// Records that racer `a` reached the top of its lane.
  void thischar(GameObject* a);
};

}  // namespace flurry
