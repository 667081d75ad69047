#pragma once
// One snow trail look. Authored beside the other item lists; no shop sells it yet.
#include <string>

#include "platform/math.h"

namespace flurry {

struct TrailData {
  /// Coins it costs.
  int TrailPrice = 0;
  /// Rewarded videos that unlock it.
  int watchAdUnlock = 0;
  /// Shop icon (a Sprites name).
  std::string TrailSprite = "snowflake";
  /// Colour of the trail (stands in for the trail template).
  Color trailColor{1, 1, 1, 1};
};

}  // namespace flurry
