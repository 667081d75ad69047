#pragma once
// The sky list, authored beside the other item lists (empty until a shop sells skies).
#include <vector>

#include "items/sky_box_data.h"

namespace flurry {

class SkyBoxProfile {
 public:
  /// Sky i is entry i.
  std::vector<SkyBoxData> skyboxData;
};

}  // namespace flurry
