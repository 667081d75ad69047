/*
 * Takes coins in instalments while the player stands in the zone, and shows the reward once the
 * price is met. OnEnable() rebuilds the debt from saved progress. OnTriggerStay() feeds pay(),
 * which takes one payment, saves it and closes itself through waitForMoneyDrop until Delay()
 * reopens it. The payment that clears the debt also runs completed(), which hands on to the next
 * drop point or, after the last, has the run button shown. The slider holds the price as its
 * maximum and the sum paid as its value.
 */
#include "lobby/drop_money_script.h"

#include <algorithm>
#include <cmath>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "lobby/directional_arrow.h"
#include "lobby/money_stack_handler.h"
#include "lobby/player_shop_handler.h"
#include "lobby/shop_manager.h"
#include "platform/image.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

BoxCollider* zoneOf(const Ref<GameObject>& fill) { return fill ? fill->GetComponent<BoxCollider>() : nullptr; }

GameObject* markerOf(const Ref<GameObject>& fill) {
  return fill && fill->transform()->childCount() > 0 ? fill->transform()->child(0)->gameObject() : nullptr;
}
}  // namespace

void DropMoneyScript::Awake() {
  if (moneyDropSlider) {
    moneyDropSlider->wholeNumbers = true;
    moneyDropSlider->minValue = 0.0f;
    // requiredCashPerStack still holds the full price here. OnEnable() later overwrites it with
    // what is left to pay, so the price is read back from the slider from then on.
    moneyDropSlider->maxValue = float(std::max(0, requiredCashPerStack));
  }
}

int DropMoneyScript::price() const { return moneyDropSlider ? int(moneyDropSlider->maxValue) : 0; }
int DropMoneyScript::paidIn() const { return moneyDropSlider ? int(moneyDropSlider->value()) : 0; }
int DropMoneyScript::offset() const { return playerShopHandler ? playerShopHandler->temp : 0; }
// Index 2 with an offset of 4 is shop object 6. Cash progress is keyed by the two numbers
// separately instead.
int DropMoneyScript::globalIndex() const { return currentDropMoneyIndex + offset(); }
bool DropMoneyScript::isPaid() const { return MyPlayerPrefs::getShopObject(globalIndex()) == 1; }

bool DropMoneyScript::isOpen() const {
  BoxCollider* zone = zoneOf(FillObj);
  return isActiveAndEnabled() && zone && zone->enabled() && requiredCashPerStack > 0;
}

void DropMoneyScript::writeLabel() {
  if (moneyText) moneyText->text = std::to_string(std::max(0, requiredCashPerStack));
}

void DropMoneyScript::OnEnable() {
  playerShopHandler = gameObject()->GetComponentInParent<PlayerShopHandler>();
  unlockedNewShop = false;
  const int saved = MyPlayerPrefs::getCashProgress(currentDropMoneyIndex, offset());
  // Restoring a saved sum is not a payment, so the slider's listeners are not told.
  if (moneyDropSlider) moneyDropSlider->setValueWithoutNotify(float(saved));
  // A price of 500 with 120 paid in leaves 380.
  requiredCashPerStack = price() - paidIn();
  writeLabel();
  showPaid(isPaid());
}

void DropMoneyScript::showPaid(bool paid) {
  if (BoxCollider* zone = zoneOf(FillObj)) zone->setEnabled(!paid);
  show(moneyDropSlider ? moneyDropSlider->gameObject() : nullptr, !paid);
  show(moneyText ? moneyText->gameObject() : nullptr, !paid);
  show(markerOf(FillObj), !paid);
  show(rewardObj.get(), paid);
  for (const Ref<GameObject>& p : Patrols) show(p.get(), paid);
  // Only an unpaid point claims the arrow; if several are shown, the last one to run this has it.
  if (paid) return;
  if (ShopManager* shop = ShopManager::instance.get(); shop && shop->moneyStackHandler)
    if (DirectionalArrow* arrow = shop->moneyStackHandler->directionalArrow.get()) arrow->target = transform();
}

void DropMoneyScript::OnTriggerStay(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  pay(other->gameObject()->GetComponent<MoneyStackHandler>());
}

void DropMoneyScript::pay(MoneyStackHandler* stack) {
  // The trigger fires again and again while the player stays, and this flag thins that to one
  // payment per kPaymentGap.
  if (!waitForMoneyDrop) return;
  int coins = MyPlayerPrefs::getCoins();
  // Nothing is taken off the stack without a payment: a player with no coins keeps it.
  if (coins <= 0 || requiredCashPerStack <= 0) return;
  if (stack) stack->takeTopPiece();
  // At most what is still to pay, so any price completes; a balance under the payment still
  // pays it in full (the lobby's generous rule).
  const int step = std::min(kPayment, requiredCashPerStack);
  // The slider moves before the save below, which reads the new total back through paidIn().
  if (moneyDropSlider) moneyDropSlider->setValue(float(paidIn() + step));
  requiredCashPerStack -= step;
  // With 20 coins and a step of 50 the balance stops at 0, while the debt still falls by 50.
  coins = coins - step <= 0 ? 0 : coins - step;
  // Worked out before completed() sets unlockedNewShop, so the unlock is saved and celebrated
  // once.
  const bool paidOff = requiredCashPerStack <= 0 && !unlockedNewShop;
  MyPlayerPrefs::savePayment(coins, currentDropMoneyIndex, offset(), paidIn(), paidOff);

  ShopManager* shop = ShopManager::instance.get();
  if (shop) {
    shop->paidThisVisit += step;
    shop->UpdateCoins();
    if (stack) stack->spawnEffect(shop->cashOutObj.get());
  }
  writeLabel();
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(paidOff ? sound->cheer : sound->place);
  waitForMoneyDrop = false;
  invoke(kPaymentGap, [this] { Delay(); });
  if (paidOff) completed();
  // Nothing more can be paid for now, so the run button is offered; a missing stack counts as an
  // empty one.
  if (!stack || stack->moneyStack.empty() || coins <= 0) startRoutine(EnableRunPanel());
}

void DropMoneyScript::completed() {
  // Closing the zone also makes isOpen() false.
  if (BoxCollider* zone = zoneOf(FillObj)) zone->setEnabled(false);
  ShopManager* shop = ShopManager::instance.get();
  if (moneyDropSlider && moneyDropSlider->fillRect && shop)
    if (auto* fill = moneyDropSlider->fillRect->gameObject()->GetComponent<Image>()) fill->color = shop->filledColor;
  show(markerOf(FillObj), false);
  startRoutine(WaitForInterstitial());
  show(moneyText ? moneyText->gameObject() : nullptr, false);
  show(rewardObj.get(), true);
  for (const Ref<GameObject>& p : Patrols) show(p.get(), true);
  unlockedNewShop = true;
  if (shop) ++shop->dropPointsPaidThisVisit;
  const int next = currentDropMoneyIndex + 1;
  PlayerShopHandler* handler = playerShopHandler.get();
  // With three shops the indexes end at 2, so point 2 has no successor.
  if (!handler || next >= int(handler->shops.size())) startRoutine(EnableRunPanel());
  else handler->openDropPoint(next);
}

void DropMoneyScript::Delay() { waitForMoneyDrop = true; }

Routine DropMoneyScript::EnableRunPanel() {
  co_await seconds(1.0f);
  if (ShopManager* shop = ShopManager::instance.get()) shop->showRunButton();
}

Routine DropMoneyScript::WaitForInterstitial() {
  co_await seconds(1.5f);
  // Decided once, so the panel is hidden at the end only if this run meant to show it.
  const bool curtain = MaxAdManager::adsServed();
  ShopManager* shop = ShopManager::instance.get();
  if (curtain && shop) show(shop->DummyloadingPanel.get(), true);
  co_await seconds(1.0f);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) {
    ads->isShowingAd = true;
    ads->ShowGamePlayInterstitial();
  }
  co_await seconds(0.2f);
  // The shop is looked up again because it may have gone during the waits.
  if (curtain && (shop = ShopManager::instance.get())) show(shop->DummyloadingPanel.get(), false);
}

}  // namespace flurry
