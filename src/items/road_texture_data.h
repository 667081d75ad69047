#pragma once
// One road look. Authored beside the other item lists; no shop sells it yet.
#include <string>
#include <vector>

#include "platform/math.h"

namespace flurry {

struct RoadTextureData {
  /// Coins it costs.
  int roadTexturePrice = 0;
  /// Rewarded videos that unlock it.
  int watchAdUnlock = 0;
  /// Shop icon (a Sprites name).
  std::string roadTextureSprite = "rounded";
  /// Tile colours, one per texture of the set (stands in for the textures).
  std::vector<Color> roadTextures;
};

}  // namespace flurry
