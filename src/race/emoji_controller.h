#pragma once
// A racer's floating name tag with its reaction icons and, for the player, the snow meter.
#include <vector>

#include "platform/object.h"

namespace flurry {

class EmojiController : public Component {
 public:
  /// The reaction icons of each kind.
  std::vector<Ref<GameObject>> hitEmojis, cheerEmojis, winEmojis;

  /// Knock-down reaction.
  void hit();
  /// Ramp-full reaction.
  void cheer();
  /// Win reaction.
  void win();
  /// Hides every icon of all three kinds.
  void hideEmojis();
};

}  // namespace flurry
