/*
 * Plays a lobby visit without a player. Each frame Update takes the first thing that applies:
 * closing the briefcase panel, walking to loose money, walking to the open drop point, or finding
 * a way out. steerTo turns a goal into a stick direction, and leave lets go of the stick and hands
 * over the report. Once left_ is set, Update does nothing more.
 */
#include "lobby/lobby_pilot.h"

#include <cmath>

#include "lobby/drop_money_script.h"
#include "lobby/money_stack_handler.h"
#include "lobby/money_to_spawn.h"
#include "lobby/player_shop_handler.h"
#include "lobby/shop_manager.h"
#include "platform/button.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// A button a player could press now: shown and interactable.
Button* pressable(GameObject* g) {
  if (!g || !g->activeInHierarchy()) return nullptr;
  auto* b = g->GetComponent<Button>();
  return b && b->interactable ? b : nullptr;
}

Vector3 flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void LobbyPilot::Start() {
  if (!stack) stack = gameObject()->GetComponent<MoneyStackHandler>();
  startedAt_ = float(Time::time);
  lastPos_ = transform()->position();
}

void LobbyPilot::OnDisable() { Joystick::clearScripted(); }

// The nearest "Money" piece still on the floor.
bool LobbyPilot::goalPiece(Vector3& goal) const {
  const Vector3 here = transform()->position();
  float best = 1e9f;
  for (GameObject* g : GameObject::FindGameObjectsWithTag(MoneyStackHandler::kMoneyTag)) {
    auto* c = g->GetComponent<Collider>();
    // A piece on the player's back has its collider switched off, so this test keeps the pilot
    // from chasing its own stack.
    if (!c || !c->enabled()) continue;
    const float d = Vector3::Distance(flat(g->transform()->position()), flat(here));
    if (d < best) best = d, goal = g->transform()->position();
  }
  // With no piece found, best is still 1e9 and goal keeps the value it came with.
  return best < 1e9f;
}

bool LobbyPilot::steerTo(Vector3 goal) {
  Vector3 d = flat(goal - transform()->position());
  if (d.magnitude() <= arriveRadius) {
    Joystick::setScripted(0.0f, 0.0f);
    return true;
  }
  // Past the check above, the length is greater than arriveRadius, so with a radius of zero or
  // more this cannot divide by zero.
  d = d * (1.0f / d.magnitude());
  // Pressed against something (a counter's corner, a customer): a short step to the side.
  const Vector3 now = transform()->position();
  // Slower than 0.5 units per second counts as stuck: in a 0.02 s frame, less than 0.01 units. One
  // faster frame sets the count back to zero.
  stuckFor_ = Vector3::Distance(flat(now), flat(lastPos_)) < 0.5f * Time::deltaTime ? stuckFor_ + Time::deltaTime : 0.0f;
  lastPos_ = now;
  if (stuckFor_ > 0.6f) sideStepLeft_ = 0.5f, stuckFor_ = 0.0f;
  if (sideStepLeft_ > 0.0f) {
    sideStepLeft_ -= Time::deltaTime;
    // A quarter turn on the floor: the heading (1, 0, 0) becomes (0, 0, 1).
    d = Vector3{-d.z, 0.0f, d.x};
  }
  Joystick::setScripted(d.x, d.z);
  return false;
}

void LobbyPilot::Update() {
  if (left_) return;
  ShopManager* shop = ShopManager::instance.get();
  if (!shop) return;
  // Walked into the briefcase on the way: no bonus today, back to the money.
  if (shop->RewardPanel && shop->RewardPanel->activeInHierarchy()) {
    if (Button* back = pressable(GameObject::Find("BriefcaseBackButton"))) back->click();
    return;
  }
  Vector3 goal;
  if (goalPiece(goal)) {
    idleFor_ = 0.0f;
    steerTo(goal);
    return;
  }
  PlayerShopHandler* handler = shop->activeShop();
  DropMoneyScript* open = handler ? handler->openDropPoint() : nullptr;
  // With no coins left the drop point is passed over, so the pilot goes on to the exit instead of
  // standing in a zone it cannot pay.
  if (open && MyPlayerPrefs::getCoins() > 0 && open->FillObj) {
    idleFor_ = 0.0f;
    steerTo(open->FillObj->transform()->position());
    return;
  }
  Joystick::setScripted(0.0f, 0.0f);
  idleFor_ += Time::deltaTime;
  if (Button* run = pressable(shop->runBtn.get())) {
    // The report is taken before the click, so whatever the button sets off cannot change its
    // numbers.
    leave();
    run->click();
  } else if (idleFor_ > giveUpSeconds) {
    // While the home button cannot be pressed, left_ stays false and the next frame tries again.
    if (Button* home = pressable(GameObject::Find("LobbyHomeButton"))) {
      leave();
      home->click();
    }
  }
}

void LobbyPilot::leave() {
  left_ = true;
  Joystick::setScripted(0.0f, 0.0f);
  Report r;
  if (ShopManager* shop = ShopManager::instance.get()) {
    r.paid = shop->paidThisVisit;
    r.shopsPaid = shop->dropPointsPaidThisVisit;
    if (shop->moneySpawner) r.laidOut = shop->moneySpawner->laidOut;
  }
  r.coins = MyPlayerPrefs::getCoins();
  r.piecesPicked = stack ? stack->consumablesPicked : 0;
  r.simSeconds = float(Time::time) - startedAt_;
  if (onLeave) onLeave(r);
}

}  // namespace flurry
