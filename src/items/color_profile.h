#pragma once
// The colour list: the ball colours the shop sells, in index order.
#include <memory>
#include <vector>

#include "items/color_profile_data.h"

namespace flurry {

class ColorProfile {
 public:
  /// Colour i is entry i.
  std::vector<ColorProfileData> colorData;

  /// The list the game ships with (made once, never freed).
  static std::shared_ptr<const ColorProfile> shipped();
};

}  // namespace flurry
