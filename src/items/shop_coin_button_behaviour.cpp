/*
 * Writes the stored coin balance into a label in short form, and can count that balance up over
 * time with the label following each step.
 */
#include "items/shop_coin_button_behaviour.h"

#include <cmath>
#include <cstdio>

#include "platform/tween.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// The "0.#" form: one decimal, rounded half away from zero, and none when it is a whole number.
std::string oneDecimal(double v) {
  // 12345 coins arrive as 12.345, become 123.45, round to 123 and read 12.3; 12000 gives a whole
  // 12 and takes the branch without a decimal.
  const double r = std::round(v * 10.0) / 10.0;
  char buf[32];
  if (r == std::floor(r)) std::snprintf(buf, sizeof buf, "%.0f", r);
  else std::snprintf(buf, sizeof buf, "%.1f", r);
  return buf;
}
}  // namespace

std::string ShopCoinButtonBehaviour::FormatNumberAbbreviated(int number) {
  if (number > 999999) return oneDecimal(number / 1000000.0) + "M";
  if (number < 10000) return std::to_string(number);
  return oneDecimal(number / 1000.0) + "K";
}

void ShopCoinButtonBehaviour::setCoins() {
  if (Text* t = coinText.get()) t->text = FormatNumberAbbreviated(MyPlayerPrefs::getCoins());
}

void ShopCoinButtonBehaviour::updateCoins() { setCoins(); }

void ShopCoinButtonBehaviour::Start() { setCoins(); }

void ShopCoinButtonBehaviour::gamePlayCoins(int end, float duration) {
  const int from = MyPlayerPrefs::getCoins();
  Ref<ShopCoinButtonBehaviour> self(this);
  // With 200 coins and `end` 50 the value runs from 201 to 250. int() drops the fraction, so the
  // balance moves in whole coins.
  Tween::value(float(from + 1), float(from + end), duration,
               [self](float v) {
                 MyPlayerPrefs::setCoins(int(v));
                 if (self) self->setCoins();
               },
               this)
      .setEase(Ease::Linear);
}

}  // namespace flurry
