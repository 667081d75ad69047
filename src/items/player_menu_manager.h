#pragma once
// The item shop's state: which character is on preview, which is selected, which locked one
// is highlighted; it buys, selects and unlocks characters, for its own buttons, the character
// picker, the unlock meters and the watch-to-unlock video.
//
// Videos count only towards a locked character whose video count is above 0 (a coin-only or
// an owned character on preview gets the free-coins offer instead); the count is "tireAd" + i,
// read by the picker too, and the video that reaches the count owns the character without
// changing the coins. A character sold for videos only (price 0) has no buy button.
#include <functional>
#include <vector>

#include "items/object_button_behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

class _CharacterSelection;
class SmoothOrbitViewchanger;
class OrbitCamera;
struct PlayerData;

class PlayerMenuManager : public Component {
 public:
  /// The shop's one screen type.
  enum currentScreen { Player = 0 };

  /// The newest one created; null once it is destroyed.
  static inline Ref<PlayerMenuManager> instance;

  /// Its children are the preview models, in character order.
  Ref<Transform> playerParent;
  /// Moves the shop camera to its view as the shop starts; either may be missing.
  Ref<SmoothOrbitViewchanger> smoothOrbitViewchanger;
  Ref<OrbitCamera> smoothOrbitCam;
  /// Where the shop's own per-character buttons are built (hidden: the picker's are shown).
  Ref<Transform> playerScroll;
  /// Copied once per character; needs an ObjectButtonBehaviour.
  Ref<GameObject> buttonTemplate;
  /// The character grid refreshed after every selection, purchase and unlock.
  Ref<_CharacterSelection> characterSelection;
  std::vector<Ref<ObjectButtonBehaviour>> playerButtons;
  std::vector<Ref<GameObject>> player;
  int previousPlayer = 0;
  currentScreen buyItem = Player;
  int currentItemIndex = 0;
  Ref<Button> selectButton, playButton, buyButton, adButtonFreeCoins;
  /// The locked character highlighted; -1 none.
  int tempCurrentLockedTire = -1, tempPrevLockedTire = -1;
  /// Told after every change of preview, ownership or videos (labels, the price line).
  std::function<void()> onChanged;

  /// Puts character i on preview.
  void setPlayer(int i);
  /// Makes the character on preview the selected one.
  void setSelectItem();
  /// Buys the character on preview with coins; not enough: the not-enough-coins panel.
  void buyButtonClicked();
  /// Owns and selects the character on preview without coins.
  void unlockRewarded();
  /// Counts one video towards the character on preview (only a locked one with a video count).
  void unlockAdWatched();
  /// Puts the selected character on preview and on the track, and closes the shop.
  void backButtonPressed();
  /// Button i → owned state.
  void UpdateTyresButtons(int i);

  /// The character on preview takes videos towards its unlock.
  bool previewTakesVideos() const;
  /// Characters in the list.
  int characterCount() const;
  /// The first character not owned, from index 0, or -1 when all are; character 0 counts as
  /// owned (everyone's starting character, owned at every shop start).
  static int firstNotOwned();
  /// Character i of the list, or null.
  static const PlayerData* data(int i);

  void Awake() override;
  /// The shop start.
  void Start() override;
  void OnDestroy() override;

 private:
  void button(int i, int code);
  void shopStart();
  void notify();
  bool started_ = false;
};

}  // namespace flurry
