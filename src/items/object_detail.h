#pragma once
// What one item-shop button sells.

namespace flurry {

struct ObjectDetail {
  /// 0 = character.
  int type = 0;
  /// Index in that item's list.
  int objectIndex = 0;
  /// Owned already.
  bool isUnlocked = false;
  /// Coins it costs.
  int objectPrice = 0;
};

}  // namespace flurry
