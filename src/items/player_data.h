#pragma once
// One character the shop sells. Its place in the character list is its index everywhere: the
// stored "ownPlayer" / "tireAd" entries and the race scene's roster.
#include <string>

#include "platform/math.h"

namespace flurry {

struct PlayerData {
  /// Shown under the icon in the pickers.
  std::string name;
  /// Coins it costs.
  int playerPrice = 0;
  /// Rewarded videos that unlock it without coins.
  int watchAdUnlock = 0;
  /// Shop icon while locked (a Sprites name).
  std::string playerSpritelocked = "lock";
  /// Shop icon once owned (a Sprites name).
  std::string playerSpriteunlocked = "circle";
  /// Picture of the unlock meter (a Sprites name).
  std::string playerSpriteFiller = "circle";
  /// Body colour of the character's material; also tints its icons.
  Color playerMat{1, 1, 1, 1};
};

}  // namespace flurry
