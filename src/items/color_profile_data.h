#pragma once
// One colour the shop sells; its place in the colour list owns the stored "ownColor" entry.
#include <string>

#include "platform/math.h"

namespace flurry {

struct ColorProfileData {
  /// Coins it costs.
  int colorPrice = 0;
  /// Rewarded videos that unlock it without coins.
  int watchAdUnlock = 0;
  /// Swatch icon (a Sprites name), tinted by `color`.
  std::string Sprite_ = "circle";
  /// The colour itself, r g b a in 0..1.
  Color color{1, 1, 1, 1};
};

}  // namespace flurry
