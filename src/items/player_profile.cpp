#include "items/player_profile.h"

namespace flurry {

std::shared_ptr<const PlayerProfile> PlayerProfile::shipped() {
  static const std::shared_ptr<const PlayerProfile> list = [] {
    auto p = std::make_shared<PlayerProfile>();
    // The first is everyone's starting character. Some are sold for coins only (a won level
    // pays 1000), some only for rewarded videos (price 0), some either way; the picker offers
    // the video to any with a video count.
    p->playerData = {
        {"Frosty", 0, 0, "lock", "snowflake", "snowflake", Color::hex(0xF4F7FB)},
        {"Blaze", 1000, 0, "lock", "star", "star", Color::hex(0xE8553D)},
        {"Mint", 0, 2, "lock", "circle", "circle", Color::hex(0x3DC98C)},
        {"Sky", 2500, 3, "lock", "ring", "ring", Color::hex(0x3F8DE8)},
        {"Sunny", 4000, 0, "lock", "coin", "coin", Color::hex(0xF5C531)},
        {"Plum", 0, 4, "lock", "rounded", "rounded", Color::hex(0x9A55D8)},
        {"Shadow", 8000, 5, "lock", "check", "check", Color::hex(0x3A3F4B)},
    };
    return p;
  }();
  return list;
}

}  // namespace flurry
