/*
 * Takes batteries from a standing runner and turns the saved count into an unlock. Awake restores
 * the pad from its saved state, then the trigger callbacks start and stop one spend routine. Each
 * payment goes to the saved count first and the label and bar are redrawn from it, so stopping
 * midway loses nothing already paid.
 */
#include "goldrush/buy_point.h"

#include <algorithm>

#include "goldrush/gold_pathmanager.h"
#include "goldrush/gold_rush_manager.h"
#include "goldrush/objects_unlock.h"
#include "goldrush/player_cont.h"
#include "platform/routine.h"
#include "state/my_player_prefs.h"

namespace flurry {

int BuyPoint::number() const { return pathmanager ? pathmanager->srNo : 0; }

int BuyPoint::paid() const { return MyPlayerPrefs::getBuyPurchaseState(number(), 0); }

void BuyPoint::Awake() {
  if (GoldRushManager::isMonsterRun()) {
    gameObject()->SetActive(false);
    unlockObjects(false);
  } else {
    const int state = MyPlayerPrefs::getBuyPointState(number());
    // Paid earlier: the objects come back without onUnlock, which is kept for the moment of
    // purchase.
    if (state == 2) unlockObjects(false);
    gameObject()->SetActive(state == 1);
  }
  ShowPurchaseAmount(paid());
}

void BuyPoint::Start() {
  if (GoldRushManager* m = GoldRushManager::instance.get()) player = m->playerCont;
  if (!player) player = PlayerCont::instance;
}

void BuyPoint::ShowPurchaseAmount(int paidCount) {
  const int left = std::max(0, purchaseAmount - paidCount);
  if (moneyAmountText) moneyAmountText->text = std::to_string(left);
  // With a price of 10 and 4 paid, the label shows 6 and the fill is 0.4. A price of 0 counts as
  // full, which also avoids dividing by zero.
  fillAmount = purchaseAmount > 0 ? std::clamp(float(paidCount) / float(purchaseAmount), 0.0f, 1.0f) : 1.0f;
  if (Fill_Img) Fill_Img->localScale.x = std::max(0.001f, fillAmount);
}

void BuyPoint::OnTriggerStay(Collider* other) {
  if (!other || other->isTrigger || !other->CompareTag(MyPlayerPrefs::playerTag)) return;
  PlayerCont* runner = player.get();
  if (!runner || oneTime || GoldRushManager::isMonsterRun()) return;
  if (runner->isJoystickActive || runner->currentBatteryCollect > runner->maxBatteryCollect) return;
  // A count equal to the price still passes; spend() then unlocks without taking a battery.
  if (paid() > purchaseAmount) return;
  // Stay callbacks repeat while the runner is on the pad; this keeps them from starting a second
  // routine.
  oneTime = true;
  startSpend();
}

void BuyPoint::OnTriggerExit(Collider* other) {
  if (!other || other->isTrigger || !other->CompareTag(MyPlayerPrefs::playerTag)) return;
  oneTime = false;
  tween.kill();
  StopSpend();
}

void BuyPoint::startSpend() { spending_ = startRoutine(spend()); }

void BuyPoint::StopSpend() {
  stopRoutine(spending_);
  spending_ = {};
}

// One battery every 0.1 s and a frame after a first pause, each saved as it is paid. The price
// is checked after every payment, so the battery that completes it unlocks at once.
Routine BuyPoint::spend() {
  co_await seconds(0.6f);
  if (paid() >= purchaseAmount) {
    UnlockObject();
    co_return;
  }
  for (;;) {
    PlayerCont* runner = player.get();
    // An empty pile ends the routine with oneTime still set, so paying resumes after the runner
    // steps off and on again.
    if (!runner || runner->currentBatteryCollect <= 0) co_return;
    co_await seconds(0.1f);
    // The runner is fetched again because it may have gone during the wait.
    if (!(runner = player.get()) || !runner->spendOne()) co_return;
    const int now = paid() + 1;
    MyPlayerPrefs::setBuyPurchaseState(number(), now);
    ShowPurchaseAmount(now);
    if (now >= purchaseAmount) {
      UnlockObject();
      co_return;
    }
    co_await nextFrame();
  }
}

void BuyPoint::unlockObjects(bool play) {
  for (const Ref<ObjectsUnlock>& o : objectToUnlock) {
    if (!o) continue;
    if (play) o->onUnlock();
    o->gameObject()->SetActive(true);
  }
}

void BuyPoint::UnlockObject() {
  MyPlayerPrefs::setBuyPointState(number(), 2);
  unlockObjects(true);
  // The next pads are only marked as on offer here; their own Awake reads that state and shows
  // them.
  for (const Ref<BuyPoint>& next : NextBuyPointToUnlock)
    if (next) MyPlayerPrefs::setBuyPointState(next->number(), 1);
  gameObject()->SetActive(false);
}

void BuyPoint::Unlock() { unlockObjects(true); }

}  // namespace flurry
