#pragma once
// A racer's floating name tag with its reaction icons and, for the player, the snow meter. It
// sits on a child of the racer's object; the player fills the meter every frame.
#include <vector>

#include "platform/image.h"
#include "platform/object.h"
#include "platform/text.h"

namespace flurry {

class EmojiController : public Component {
 public:
  /// Seconds of scaled time the icons take to pop from nothing to full size.
  static constexpr float kPopSeconds = 1.0f;
  /// Seconds of scaled time after a reaction when every icon hides again.
  static constexpr float kHideAfter = 2.0f;

  /// The reaction icons of each kind.
  std::vector<Ref<GameObject>> hitEmojis, cheerEmojis, winEmojis;
  /// The racer's name tag.
  Ref<Text> name;
  /// The player's snow meter; the player sets its fill amount every frame. Its parent is the
  /// meter's frame, shown only on the player's tag.
  Ref<Image> ballScale;

  /// Knock-down reaction.
  void hit();
  /// Ramp-full reaction.
  void cheer();
  /// Win reaction.
  void win();
  /// Hides every icon of all three kinds.
  void hideEmojis();

  /// Hides the icons and writes the tag: "PLAYER" with the meter on the player, "USER" and a
  /// number on a bot.
  void Start() override;
  /// Turns the tag towards the race manager's player camera, after everything has moved.
  void LateUpdate() override;

 private:
  void react(std::vector<Ref<GameObject>>& icons);
};

}  // namespace flurry
