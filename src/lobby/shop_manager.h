#pragma once
// The lobby's manager: the coin label, which shop is shown, the money laid out from the last
// race, the interstitial on a timer, and the ways back to the race scene.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/text.h"

namespace flurry {

class MoneyStackHandler;
class MoneyToSpawn;
class PlayerShopHandler;

class ShopManager final : public Component {
 public:
  /// The race scene every way out leads to.
  static constexpr const char* kGamePlayScene = "GamePlay";
  /// Seconds between the lobby's interstitials unless the remote value says otherwise.
  static constexpr int kDefaultAdSeconds = 45;
  /// Money pieces laid out without a won race to take them from.
  static constexpr int kDefaultPoolSize = 6;

  /// The newest lobby manager; null outside the lobby.
  static inline Ref<ShopManager> instance;
  /// Index of the shown shop ("Shops").
  int currentShopIndex = 0;
  /// The shops; only the active one is shown.
  std::vector<Ref<GameObject>> totalShops;
  /// The run button back to the race, hidden until a drop point shows it.
  Ref<GameObject> runBtn;
  /// The player's money carrier.
  Ref<MoneyStackHandler> moneyStackHandler;
  /// The money placer.
  Ref<MoneyToSpawn> moneySpawner;
  /// The coin label.
  Ref<Text> cashText;
  /// Fill colour of a paid drop point's bar.
  Color filledColor = Color::hex(0x4CC46A);
  /// Shown while leaving the lobby.
  Ref<GameObject> loadingPanel;
  /// Shown around each interstitial.
  Ref<GameObject> DummyloadingPanel;
  /// The briefcase's reward panel.
  Ref<GameObject> RewardPanel;
  /// The player's on-screen controls.
  Ref<GameObject> PlayerCanvas;
  /// Effect made at each payment (a template, kept inactive).
  Ref<GameObject> cashOutObj;
  /// Seconds between interstitials.
  float adTime = float(kDefaultAdSeconds);

  /// Coins paid into drop points since the lobby opened.
  int paidThisVisit = 0;
  /// Drop points paid off since the lobby opened.
  int dropPointsPaidThisVisit = 0;

  void Awake() override;
  /// Coin label, the money to lay out, the shown shop.
  void OnEnable() override;
  /// The interstitial timer; the run button at once when nothing here can take money.
  void Start() override;

  /// Clamps the coins at 0 and rewrites the label.
  void UpdateCoins();
  /// Back to the race, behind an interstitial when the remote flag asks for one.
  void RestartLobby();
  /// Back to the race behind an interstitial.
  void Home();

  /// The active shop's handler, or null.
  PlayerShopHandler* activeShop() const;
  /// Whether some drop point of the active shop can take a payment now.
  bool canPayAnywhere() const;
  /// Shows the run button.
  void showRunButton();

 private:
  Routine interstitials();
  Routine leave();
  bool leaving_ = false;
};

}  // namespace flurry
