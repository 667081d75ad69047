#pragma once
// The road list, authored beside the other item lists (empty until a shop sells roads).
#include <vector>

#include "items/road_texture_data.h"

namespace flurry {

class RoadTextureProfile {
 public:
  /// Road i is entry i.
  std::vector<RoadTextureData> roadTextureData;
};

}  // namespace flurry
