#pragma once
// The race scene's coin counter and the transitions of the result panels: next level, restart,
// home and the lobby. It also grants a fresh install its starting coins.
#include "platform/object.h"
#include "platform/text.h"

namespace flurry {

class ui : public Component {
 public:
  /// The newest one created; null once it is destroyed.
  static inline Ref<ui> instance;

  /// Coins a fresh install starts with.
  static constexpr int kStartingCoins = 500;
  /// The race scene, which is also the main menu.
  static constexpr const char* kRaceScene = "GamePlay";
  /// The lobby money area.
  static constexpr const char* kLobbyScene = "Lobby";

  /// The coin counter; null: none shown.
  Ref<Text> earningText;
  /// The tutorial level has just been won.
  bool isTutorial = false;
  /// Scenes in the build before the first level scene.
  int levelMarginScenes = 3;

  /// Shows "$" and the stored coin balance.
  void UpdateEarning();
  /// Takes `detuction` coins from the stored balance and shows the new one.
  void DetuctEarning(int detuction);
  /// Skips to the next main level (wrapping to 0 past the last) and opens the race scene; a
  /// skipped tutorial counts as done instead (the next race is main level index 0).
  void nextlevel();
  /// Opens the race scene behind the loading screen.
  void restartleveldefeat();
  /// Lets go of the race's freezes; reopens the active scene behind the loading screen.
  void restartlevel();
  /// restartlevel().
  void reload();
  /// restartlevel(), then the game hub's gameplay interstitial.
  void newRestarAdLevel();
  /// After the tutorial win only: the ad curtain and restartlevel(); otherwise nothing.
  void next();
  /// Lets go of the race's freezes; the lobby, or the race scene again right after the tutorial win.
  void Lobby();
  /// Clears the Boss and Hurdles requests and reopens the active scene.
  void home();

  /// Becomes the instance.
  void Awake() override;
  /// The starting coins on a fresh install, then the counter.
  void Start() override;
  /// Clears the instance.
  void OnDestroy() override;

 private:
  static void reopenActiveScene();
  static void leaveRace();
};

}  // namespace flurry
