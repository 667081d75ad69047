#pragma once
// The lobby as the game opens it, in a fresh engine on a store file of the test's own: a test
// sets the saved state first, opens the scene, and walks the player where it wants.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../platform/temp_prefs_fixture.h"
#include "lobby/drop_money_script.h"
#include "lobby/money_stack_handler.h"
#include "lobby/player_shop_handler.h"
#include "lobby/shop_manager.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/build_list.h"
#include "state/my_player_prefs.h"

namespace flurry::test {

class LobbyFixture : public TempPrefsFixture {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<Engine> e;

  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    Time::resetHolds();
  }
  void TearDown() override {
    e.reset();
    Time::resetHolds();
    TempPrefsFixture::TearDown();
  }
  /// Opens "Lobby" in a fresh engine (or in the test's own, with what it kept) and runs its
  /// first frames.
  ShopManager& open(bool freshEngine = true) {
    if (freshEngine || !e) {
      e.reset();
      e = std::make_unique<Engine>();
    }
    Canvas::setScreenSize(1080, 1920);
    scenes::registerGameScenes();
    EXPECT_TRUE(SceneManager::LoadScene("Lobby"));
    e->flushSceneLoads();
    frames(2);
    EXPECT_TRUE(ShopManager::instance) << "the lobby opened";
    return *ShopManager::instance;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e->frame(kDt);
  }
  void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
  /// Drop point i of the shown shop.
  DropMoneyScript* dropPoint(int i) {
    PlayerShopHandler* shop = ShopManager::instance->activeShop();
    return shop && i < int(shop->shops.size()) ? shop->shops[size_t(i)]->GetComponent<DropMoneyScript>() : nullptr;
  }
  MoneyStackHandler& stack() { return *ShopManager::instance->moneyStackHandler; }
  GameObject* player() { return stack().gameObject(); }
  /// Puts the player down at `p` (on the floor).
  void placePlayer(Vector3 p) { player()->transform()->setPosition(p); }
  /// Puts the player in drop point i's pay zone.
  void stepInto(int i) {
    Vector3 zone = dropPoint(i)->FillObj->transform()->position();
    placePlayer({zone.x, 0.0f, zone.z});
  }
  /// Out of every zone, away from the money on the floor.
  void stepOut() { placePlayer({-6.0f, 0.0f, -8.0f}); }
  static void paid(int globalIndex, int coins) {
    PlayerPrefs::SetInt(MyPlayerPrefs::indexedKey(MyPlayerPrefs::ShopObject, globalIndex), 1);
    MyPlayerPrefs::setCashProgress(globalIndex, 0, coins);
  }
  static std::string label(DropMoneyScript* d) { return d->moneyText ? d->moneyText->text : "?"; }
};

}  // namespace flurry::test
