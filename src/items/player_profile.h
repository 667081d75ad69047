#pragma once
// The character list: the characters the shop sells, in index order.
#include <memory>
#include <vector>

#include "items/player_data.h"

namespace flurry {

class PlayerProfile {
 public:
  /// Character i is entry i.
  std::vector<PlayerData> playerData;

  /// The list the game ships with (made once, never freed).
  static std::shared_ptr<const PlayerProfile> shipped();
};

}  // namespace flurry
