#pragma once
// Where the racers line up: entry 0 is the player's start, entries 1..3 the bots' (or animals').
#include <vector>

#include "platform/object.h"

namespace flurry {

class StartPoint : public Component {
 public:
  /// Start transforms: 0 the player, 1..3 bots 0..2.
  std::vector<Ref<Transform>> startPositions;
};

}  // namespace flurry
