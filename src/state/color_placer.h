#pragma once
// One stage's snow tiles: the group's direct children, in child order.
#include <string>
#include <vector>

#include "platform/object.h"

namespace flurry {

class ColorPlacer : public Component {
 public:
  /// The group's direct children, in child order (see setTiles).
  std::vector<Ref<Transform>> tiles;

  /// Rebuilds `tiles` from the children.
  void setTiles();
  /// For a bot (`name` "bot"): appends this group's tiles, in child order, to the bot's target
  /// list. Any other name appends nothing. `stage` is the bot's stage (this group's index).
  void assigncolor(std::vector<Ref<Transform>>& myTargets, const std::string& name, int stage);
};

}  // namespace flurry
