#pragma once
// One button of the character picker: owned (select it), locked for coins (buy it) or locked
// for videos (watch one; it shows the videos counted so far of those the shop asks, "1/3").
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

class CharacterButton : public Component {
 public:
  Ref<Button> button;
  /// Its background, tinted `locked` or `Unlocked`.
  Ref<Image> buttonImage;
  /// The character's picture.
  Ref<Image> Avatar;
  Ref<Text> price;
  /// The price icon: `coin` or `RV` (a Sprites name each).
  Ref<Image> coin_RV;
  /// Shown on the selected character.
  Ref<GameObject> highlighter;
  Color locked = Color::hex(0xB7C2D6), Unlocked = Color::hex(0xE3ECF8);
  std::string coin = "coin", RV = "video";

  /// Sets the button up for character `val`.
  void init(bool isLocked, int val);
  void selectCharacter(int val);
  void buyCharacter(int val);
  /// A rewarded video (or, with ads off, at once) that counts towards character `val`.
  void buyRewardedCharacter(int val);
  void buyRewardedDone(int val);
};

}  // namespace flurry
