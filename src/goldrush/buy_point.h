#pragma once
// A buy point: a pad with a price in batteries before a door. While the runner stands still on
// it, batteries leave the pile one by one and are counted in; each one is saved at once
// ("buypointPurchaseAmount" + n), so a price can be paid over several visits. The battery that
// completes the price unlocks at once: the objects are unlocked, the next buy points are saved
// on offer and the pad goes. Its state ("buypoint" + n) is 0 hidden, 1 on offer, 2 paid. A
// monster run never shows a buy point and never saves a payment.
#include <vector>

#include "platform/billboard.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace flurry {

class GoldPathmanager;
class ObjectsUnlock;
class PlayerCont;

class BuyPoint final : public Component {
 public:
  /// Its srNo is the buy point's number n for both saved values.
  Ref<GoldPathmanager> pathmanager;
  /// Price in batteries.
  int purchaseAmount = 10;
  /// What the purchase unlocks.
  std::vector<Ref<ObjectsUnlock>> objectToUnlock;
  /// Buy points saved on offer once this one is paid.
  std::vector<Ref<BuyPoint>> NextBuyPointToUnlock;
  /// Not read by the buy point.
  float countAnimSpeed = 0.1f;
  float animDuration = 0.5f;
  float startVal = 0.0f;
  /// The price still to pay.
  Ref<Billboard> moneyAmountText;
  /// The fill bar (its local x scale is the fill).
  Ref<Transform> Fill_Img;
  /// paid / price, as the fill bar shows it.
  float fillAmount = 0.0f;
  /// The runner, taken from the run manager on the first frame.
  Ref<PlayerCont> player;
  /// A spend routine was started and the runner has not left since.
  bool oneTime = false;
  /// Killed when the runner leaves.
  Tween tween;

  /// Shows or hides itself by the saved state (hidden in a monster run).
  void Awake() override;
  /// Takes the runner.
  void Start() override;
  /// Starts spending while the runner stands on the pad.
  void OnTriggerStay(Collider* other) override;
  /// Stops spending when the runner leaves.
  void OnTriggerExit(Collider* other) override;

  /// The label shows price - paid and the fill paid / price.
  void ShowPurchaseAmount(int paid);
  /// Starts the spend routine.
  void startSpend();
  /// Stops it.
  void StopSpend();
  /// Completes the purchase.
  void UnlockObject();
  /// Unlocks every object (bound in the scene).
  void Unlock();
  /// This buy point's number.
  int number() const;
  /// Batteries paid in so far (saved).
  int paid() const;

 private:
  Routine spend();
  void unlockObjects(bool play);
  RoutineHandle spending_;
};

}  // namespace flurry
