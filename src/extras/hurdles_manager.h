#pragma once
// The Hurdles list: the second list of race levels, played in the "New Levels" scene. The race
// menu opens it through its mode button; a snapping list shows one panel per level, each free or
// locked behind a coin price. Choosing an open level stores its index and reloads the race
// scene in Hurdles mode, which skips the menu.
//
// Rules:
// - A level is open when its scene value says so or its unlock is stored ("Hurdle_" + name = 1).
//   A stored unlock is permanent: opening the list stores one for every level open in the scene,
//   and for every level while ads are switched off remotely.
// - A level whose name is empty, collides with a stored key the game knows or with an earlier
//   level's name, or whose price is negative, is refused (one log line): it stays locked and
//   cannot be bought, so its unlock never lands on another entry.
// - Buying takes the price from the coins and stores the unlock; short of coins it shows the
//   hub's not-enough-coins panel and nothing stored changes. Buying never starts the level.
// - Every button of the list plays the button sound before its step.
#include <set>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class Button;
class ScrollSnap;
class Text;

class HurdlesManager : public Component {
 public:
  /// One Hurdles level, in list order (the index is the Hurdles level index).
  struct Level {
    /// The level's name; its unlock is stored under "Hurdle_" + name.
    std::string name;
    /// Coins it costs to unlock.
    int price = 0;
    /// Locked: the scene's value is the default, a stored unlock clears it.
    bool isLocked = true;
    /// Shown on the level's panel while it is locked (the price), and while it is open.
    Ref<GameObject> lockedLook, openLook;
  };

  // Scene references (set by the scene builder).
  /// The list panel.
  Ref<GameObject> hurdlesPanel;
  /// One-time announcement that Hurdles mode is open.
  Ref<GameObject> hurdlesUnlockedPanel;
  /// A pointing hint at the mode button.
  Ref<GameObject> hurdlesGesture;
  /// The snapping list: one panel per level, in list order, each with its own button.
  Ref<ScrollSnap> scrollSnap;
  /// The levels, in list order.
  std::vector<Level> levels;
  /// The price of the centred level, in coins.
  Ref<Text> levelPrice;
  /// The buy button, shown for a locked level.
  Ref<Button> lockedLevelButton;
  /// The play button, shown for an open level.
  Ref<Button> playLevelButton;

  // Live state.
  /// The opening preview runs (the panels' buttons do not respond).
  bool animatingModes = false;

  /// The lock rule: stores the unlocks that ads off and the scene give, opens every level whose
  /// unlock is stored, then UpdateUI().
  void checkForLockedUnlockedLevels();
  /// Shows the list, starts the preview and selects the centred level.
  void openHurdleLevels();
  /// Hides the list.
  void closeHurdleLevels();
  /// The opening preview (real time): 0.1 s, then each panel in turn for 0.25 s with its button
  /// deaf, then back to the first with every panel's button responsive again.
  Routine animateModes();
  /// Points the price, the centred panel's button, the buy and the play buttons at the centred
  /// level; runs as the list opens and whenever it settles on a panel.
  void selectLevel();
  /// Buys level `i`: takes its price and stores its unlock; short of coins, the not-enough-coins
  /// panel. A refused or unknown level, or one already open, costs nothing.
  void buyLevel(int i);
  /// Shows the play button for an open centred level, else the buy button; each panel shows
  /// its locked or open look.
  void UpdateUI();
  /// Requests a Hurdles race of the stored Hurdles level and reloads the race scene.
  void play();
  /// Level `i` was refused for its name or price (so it stays locked).
  bool isRefused(int i) const;

  /// Hides the list, applies the lock rule, shows the hint and the announcement where due.
  void Start() override;
  /// Selects the centred level whenever the list settles.
  void Update() override;

 private:
  void checkLevels();
  Button* panelButton(int i) const;
  int panelCount() const;
  void setPanelResponsive(int p, bool on);
  std::vector<bool> refused_;
  std::set<std::string> reported_;
  RoutineHandle preview_;
  int selected_ = -1;
  bool wasSettled_ = false;
};

}  // namespace flurry
