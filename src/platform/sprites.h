#pragma once
// The game's icons, drawn in code as RGBA bitmaps (no image files) and registered in UiTextures
// on first use: coin, lock, play, video, star, arrow, down (an arrow pointing down), pause, home, restart, bag (also "shop"),
// snowflake, check, cross, hand, plus the plain shapes circle, ring and rounded (a white rounded square).
#include <string>
#include <vector>

namespace flurry {

class Sprites {
 public:
  /// UiTextures id of a named icon; 0 (plain colour) with one log line for an unknown name.
  static int get(const std::string& name);
  /// Every name get() knows.
  static const std::vector<std::string>& names();
  /// Edge length of each icon bitmap, pixels.
  static constexpr int kSize = 128;
};

}  // namespace flurry
