#include "items/player_profile.h"

namespace flurry {

std::shared_ptr<const PlayerProfile> PlayerProfile::shipped() {
  static const std::shared_ptr<const PlayerProfile> list = [] {
    auto p = std::make_shared<PlayerProfile>();
    // The first is everyone's starting character; prices climb roughly a few wins apart (a won
    // level pays 1000), and the video counts let a patient player skip the coins.
    p->playerData = {
        {"Frosty", 0, 0, "lock", "snowflake", "snowflake", Color::hex(0xF4F7FB)},
        {"Blaze", 1500, 2, "lock", "star", "star", Color::hex(0xE8553D)},
        {"Mint", 2500, 3, "lock", "circle", "circle", Color::hex(0x3DC98C)},
        {"Sky", 4000, 3, "lock", "ring", "ring", Color::hex(0x3F8DE8)},
        {"Sunny", 6000, 4, "lock", "coin", "coin", Color::hex(0xF5C531)},
        {"Plum", 8000, 5, "lock", "rounded", "rounded", Color::hex(0x9A55D8)},
        {"Shadow", 12000, 6, "lock", "check", "check", Color::hex(0x3A3F4B)},
    };
    return p;
  }();
  return list;
}

}  // namespace flurry
