#pragma once
// The shop's coin label: the balance in short form (9999, 12.3K, 1M), and a count-up of it.
#include <string>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/text.h"

namespace flurry {

class ShopCoinButtonBehaviour : public Component {
 public:
  /// The label; null: nothing shown.
  Ref<Text> coinText;

  /// Below 10000 the plain number (negatives too); above 999999 millions with one decimal at
  /// most and "M"; otherwise thousands the same way and "K" (999999 reads "1000K").
  static std::string FormatNumberAbbreviated(int number);
  /// Rewrites the label from the stored balance.
  void setCoins();
  /// Same as setCoins.
  void updateCoins();
  /// Counts the stored balance up by `end` over `duration` seconds, the label with it.
  void gamePlayCoins(int end, float duration);
  /// The label on the first frame.
  void Start() override;
};

}  // namespace flurry
