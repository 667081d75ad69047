#pragma once
// The snow trail list, authored beside the other item lists (empty until a shop sells trails).
#include <vector>

#include "items/trail_data.h"

namespace flurry {

class TrailProfile {
 public:
  /// Trail i is entry i.
  std::vector<TrailData> TrailData_;
};

}  // namespace flurry
