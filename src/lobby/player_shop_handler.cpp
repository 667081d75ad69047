/*
 * Ties a shop's drop points to their saved progress. OnEnable first adds up the drop points of the
 * shops before this one, then walks its own in order, showing each, and stops at the first unpaid
 * one after switching its zone on. Later ones are opened by index.
 */
#include "lobby/player_shop_handler.h"

#include "lobby/drop_money_script.h"
#include "lobby/shop_manager.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// The zone is looked for on the first child only, so the order of a drop point's children matters.
BoxCollider* zoneOf(GameObject* dropPoint) {
  if (!dropPoint || dropPoint->transform()->childCount() == 0) return nullptr;
  return dropPoint->transform()->child(0)->gameObject()->GetComponent<BoxCollider>();
}
}  // namespace

void PlayerShopHandler::Awake() {
  if (!instance) instance = this;
}

void PlayerShopHandler::OnEnable() {
  ShopManager* manager = ShopManager::instance.get();
  currentShop = manager ? manager->currentShopIndex : MyPlayerPrefs::getShops();
  temp = 0;
  // Saved flags are numbered across shops: after shops with 4 and 5 children, temp is 9 and this
  // shop's index 2 reads flag 11. Without a manager the offset stays 0.
  if (manager)
    for (int j = 0; j < currentShop && j < int(manager->totalShops.size()); ++j)
      if (GameObject* s = manager->totalShops[size_t(j)].get()) temp += s->transform()->childCount();
  for (int i = 0; i < int(shops.size()); ++i) {
    GameObject* d = shops[size_t(i)].get();
    if (!d) continue;
    d->SetActive(true);
    if (MyPlayerPrefs::getShopObject(i + temp) == 0) {
      if (BoxCollider* zone = zoneOf(d)) zone->setEnabled(true);
      break;
    }
  }
}

bool PlayerShopHandler::openDropPoint(int index) {
  if (index < 0 || index >= int(shops.size()) || !shops[size_t(index)]) return false;
  GameObject* d = shops[size_t(index)].get();
  d->SetActive(true);
  if (BoxCollider* zone = zoneOf(d)) zone->setEnabled(true);
  return true;
}

DropMoneyScript* PlayerShopHandler::openDropPoint() const {
  for (const Ref<GameObject>& g : shops) {
    if (!g || !g->activeInHierarchy()) continue;
    auto* d = g->GetComponent<DropMoneyScript>();
    if (d && d->isOpen()) return d;
  }
  return nullptr;
}

}  // namespace flurry
