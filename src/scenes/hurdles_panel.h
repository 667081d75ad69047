#pragma once
// The Hurdles screens of the race scene: the list of Hurdles levels (a card with a snapping
// list, one panel per level) and the race menu's mode button with its hint and its one-time
// announcement. The levels' names and prices are this scene's data; the layouts they play are
// the catalogue's "hurdles" list, in the same order.
//
// Object names, for scene code and scripted players that click by name:
//   list    "HurdlesPanel" (the list panel), "HurdlesList" (its ScrollSnap), panels
//           "HurdleLevel1" … "HurdleLevel6" (buttons), "BuyLevelButton", "PlayLevelButton",
//           "PrevHurdleButton", "NextHurdleButton", "CloseHurdlesButton"
//   menu    "HurdlesButton" (looks "Lock", "Unlock"; hint "HurdlesGesture"), the announcement
//           "HurdlesUnlockedPanel" with "CloseHurdlesUnlockedButton"
#include <string>
#include <vector>

namespace flurry {

class GameObject;
class HurdlesManager;

/// One Hurdles level as the race scene sets it: its name and its price in coins (0: free).
struct HurdleLevelSetup {
  std::string name;
  int price = 0;
};

/// The Hurdles levels the race scene ships, in list order.
const std::vector<HurdleLevelSetup>& hurdleLevels();

/// Builds the list panel under `canvas` (hidden at its first frame) and its manager, one level
/// per Hurdles layout in the catalogue. Returns the manager (the scene owns it).
HurdlesManager* buildHurdlesPanel(GameObject* canvas);

/// Builds the mode button on the race menu `menu` (left side, above the shop), its hint and the
/// announcement, and hands them to `hurdles`. Returns the button's object.
GameObject* buildHurdlesButton(GameObject* menu, HurdlesManager* hurdles);

}  // namespace flurry
