#pragma once
// A drop point of a lobby shop. Standing in its pay zone pays 100 coins every 0.25 s until its
// price is met; then its stand and walkers show and the next drop point opens.
//
// Every payment saves the new balance and the coins paid in together, in one transaction, so a
// game killed mid-payment never keeps the coins without the progress or the other way round.
// A payment adds at most what is still to pay (a price that is no whole hundred still
// completes), and one from a balance under the payment still counts in full.
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/slider.h"
#include "platform/text.h"

namespace flurry {

class MoneyStackHandler;
class PlayerShopHandler;

class DropMoneyScript final : public Component {
 public:
  /// Coins one payment takes.
  static constexpr int kPayment = 100;
  /// Seconds between payments.
  static constexpr float kPaymentGap = 0.25f;

  /// The drop point's index in its shop.
  int currentDropMoneyIndex = 0;
  /// The price as built; from the first enable on, the coins still to pay.
  int requiredCashPerStack = 0;
  /// The pay zone: its box collider is the zone, its first child the zone's marker.
  Ref<GameObject> FillObj;
  /// The stand shown once paid.
  Ref<GameObject> rewardObj;
  /// Coins still to pay.
  Ref<Text> moneyText;
  /// Coins paid in; its maximum is the price.
  Ref<Slider> moneyDropSlider;
  /// Walkers shown once paid.
  std::vector<Ref<GameObject>> Patrols;
  /// The next payment may be taken.
  bool waitForMoneyDrop = true;
  /// Paid off in this visit.
  bool unlockedNewShop = false;
  /// The shop above it, found when it is enabled.
  Ref<PlayerShopHandler> playerShopHandler;

  /// The slider's maximum becomes the price.
  void Awake() override;
  /// Reads the progress saved for it and shows itself as open or paid.
  void OnEnable() override;
  /// The player standing in the zone pays, one payment per gap.
  void OnTriggerStay(Collider* other) override;

  /// One physics step of the player in the zone: a payment when one may be taken.
  void pay(MoneyStackHandler* stack);
  /// The next payment may be taken.
  void Delay();
  /// Waits 1 s, then shows the run button.
  Routine EnableRunPanel();
  /// An interstitial after a drop point is paid, behind the curtain.
  Routine WaitForInterstitial();

  /// The price.
  int price() const;
  /// Coins paid in so far.
  int paidIn() const;
  /// Paid off ("ShopObject" is 1).
  bool isPaid() const;
  /// The pay zone is on: this drop point takes money now.
  bool isOpen() const;
  /// The drop point's global index (its index plus the shop's offset).
  int globalIndex() const;

 private:
  void showPaid(bool paid);
  void completed();
  int offset() const;
  void writeLabel();
};

}  // namespace flurry
