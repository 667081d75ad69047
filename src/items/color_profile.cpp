#include "items/color_profile.h"

namespace flurry {

std::shared_ptr<const ColorProfile> ColorProfile::shipped() {
  static const std::shared_ptr<const ColorProfile> list = [] {
    auto p = std::make_shared<ColorProfile>();
    // Plain snow white is free; colours cost less than characters, so they are the first thing
    // a new player can afford. A colour with a video count is unlocked by one rewarded video.
    p->colorData = {
        {0, 0, "circle", Color::hex(0xFFFFFF)},     {500, 0, "circle", Color::hex(0xFF6F91)},
        {750, 1, "circle", Color::hex(0x6FC3FF)},   {1000, 0, "circle", Color::hex(0x7BE07B)},
        {1250, 1, "circle", Color::hex(0xFFD24D)},  {1500, 0, "circle", Color::hex(0xB57BFF)},
        {2000, 1, "circle", Color::hex(0xFF9A3D)},  {2500, 0, "circle", Color::hex(0x41E0D0)},
        {3000, 1, "circle", Color::hex(0x2B2D42)},
    };
    return p;
  }();
  return list;
}

}  // namespace flurry
