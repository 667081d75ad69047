#pragma once
// One sky look. Authored beside the other item lists; no shop sells it yet.
#include <string>

#include "platform/math.h"

namespace flurry {

struct SkyBoxData {
  /// Coins it costs.
  int skyboxPrice = 0;
  /// Rewarded videos that unlock it.
  int watchAdUnlock = 0;
  /// Colour of the upper sky (stands in for the sky material).
  Color skyboxMat{0.55f, 0.75f, 0.95f, 1};
  /// Shop icon (a Sprites name).
  std::string skyboxSprite = "circle";
};

}  // namespace flurry
