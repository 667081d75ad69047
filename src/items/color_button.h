#pragma once
// One button of the colour picker: owned (select it), locked for coins (buy it) or locked for
// a video ("0/1": one video owns it).
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

class ColorButton : public Component {
 public:
  Ref<Button> button;
  Ref<Image> buttonImage;
  /// The colour's swatch.
  Ref<Image> Brush;
  Ref<Text> price;
  Ref<Image> coin_RV;
  Ref<GameObject> highlighter;
  Color locked = Color::hex(0xB7C2D6), Unlocked = Color::hex(0xE3ECF8);
  std::string coin = "coin", RV = "video";

  /// Sets the button up for colour `val`.
  void init(bool isLocked, int val);
  void selectColor(int val);
  void buyColor(int val);
  void buyRewardedColor(int val);
  void buyRewardedDone(int val);
};

}  // namespace flurry
