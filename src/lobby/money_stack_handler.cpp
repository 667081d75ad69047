/*
 * Sorts what the player touches by tag: money is carried on moneyStack, while a consumable raises
 * the saved coins and is destroyed. pickUp pushes at the back of the stack and takeTopPiece pops
 * from there, so the last piece picked up is the first to go. Carrying a piece or giving it up
 * changes no balance here.
 */
#include "lobby/money_stack_handler.h"

#include <algorithm>
#include <limits>

#include "audio/sound_manager.h"
#include "lobby/shop_manager.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// The pick-up chime, when the audio registry is there.
void chime() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(s->RVPoint);
}
}  // namespace

void MoneyStackHandler::Start() {
  currentMoneyObj = MoneyHolder;
  if (!animator) animator = gameObject()->GetComponent<Animator>();
}

void MoneyStackHandler::Update() {
  // A controller without this parameter is left alone.
  if (Animator* a = animator.get(); a && a->controller && a->controller->hasInt(kHoldingMoney))
    a->SetInteger(kHoldingMoney, moneyStack.empty() ? 0 : 1);
}

void MoneyStackHandler::OnTriggerEnter(Collider* other) {
  if (!other) return;
  GameObject* piece = other->gameObject();
  if (piece->CompareTag(kMoneyTag)) pickUp(piece);
  else if (piece->CompareTag(kConsumableTag)) consume(piece);
}

void MoneyStackHandler::pickUp(GameObject* piece) {
  if (!MoneyHolder) return;
  // A piece already carried is ignored; a second entry would let the same piece be taken away
  // twice.
  if (std::any_of(moneyStack.begin(), moneyStack.end(), [piece](const Ref<GameObject>& g) { return g.get() == piece; }))
    return;
  // The base is the piece on top now, so a piece picked up after a payment sits on what is left.
  Transform* base = moneyStack.empty() || !moneyStack.back() ? MoneyHolder.get() : moneyStack.back()->transform();
  spawnEffect(cashInParticles.get());
  chime();
  Transform* t = piece->transform();
  // The piece keeps its world pose while it changes parent. Its position is then set in world
  // space, but its rotation in local space, so it lines up with the holder however the player is
  // turned.
  t->SetParent(MoneyHolder.get(), true);
  t->setPosition(base->position() + stackOffset);
  t->localRotation = Quaternion::identity();
  // Carried, it is no longer something to walk into.
  if (auto* c = piece->GetComponent<Collider>()) c->setEnabled(false);
  currentMoneyObj = t;
  moneyStack.push_back(piece);
}

void MoneyStackHandler::consume(GameObject* piece) {
  spawnEffect(cashInParticles.get());
  chime();
  int coins = MyPlayerPrefs::getCoins();
  // Comparing before adding avoids an overflow: with an int maximum of 2147483647, a balance above
  // 2147483547 stays as it is.
  coins = coins > std::numeric_limits<int>::max() - kConsumableCoins ? coins : coins + kConsumableCoins;
  // A balance saved as -250 would still be -150 after the addition, so it is raised to zero.
  if (coins <= 0) coins = 0;
  MyPlayerPrefs::setCoins(coins);
  ++consumablesPicked;
  if (ShopManager* shop = ShopManager::instance.get()) shop->UpdateCoins();
  // Gone at once, so the next step's notices cannot count it twice.
  if (auto* c = piece->GetComponent<Collider>()) c->setEnabled(false);
  Destroy(piece);
}

void MoneyStackHandler::UpdateStackedCubePositions() {
  if (!MoneyHolder) return;
  // Destroyed pieces go first: the loop below uses each reference unchecked, and they would leave
  // gaps in the stack.
  moneyStack.erase(std::remove_if(moneyStack.begin(), moneyStack.end(), [](const Ref<GameObject>& g) { return !g; }),
                   moneyStack.end());
  const Vector3 base = MoneyHolder->position();
  // With the default step of 0.07, piece 3 sits 0.21 above the base.
  for (std::size_t i = 0; i < moneyStack.size(); ++i)
    moneyStack[i]->transform()->setPosition(base + stackOffset * float(i));
  currentMoneyObj = moneyStack.empty() ? MoneyHolder.get() : moneyStack.back()->transform();
}

// Empty references on top are dropped first, so a payment takes a piece that still exists. That
// piece is hidden, not destroyed.
bool MoneyStackHandler::takeTopPiece() {
  while (!moneyStack.empty() && !moneyStack.back()) moneyStack.pop_back();
  if (moneyStack.empty()) return false;
  GameObject* top = moneyStack.back().get();
  moneyStack.pop_back();
  top->transform()->SetParent(nullptr, true);
  top->SetActive(false);
  UpdateStackedCubePositions();
  return true;
}

void MoneyStackHandler::spawnEffect(const GameObject* effect) const {
  if (!effect) return;
  GameObject* copy = Instantiate(effect, parentObject.get());
  // Placed in world space, so the effect appears 1.2 units above this object wherever parentObject
  // is.
  copy->transform()->setPosition(transform()->position() + Vector3{0, 1.2f, 0});
  copy->SetActive(true);
}

}  // namespace flurry
