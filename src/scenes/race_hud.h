#pragma once
// The race scene's screens: the coin counter, the level countdown in its frame with the
// time-out panel, and the result panels (won, lost, their Boss variants and the tutorial's
// end), every button wired to the race's transitions; and the floating name tag each racer
// carries. The race scene builder calls these; the scene owns everything they make.
//
// Object names, for scene code and scripted players that click by name:
//   panels  "WonPanel", "GameLostPanel", "BossLostPanel", "BossWonPanel", "TutorialDonePanel",
//           "BossTitle" (the Boss race's opening title),
//           "TimeOutPanel"; the counter "CoinCounter" (text "CoinText"), the clock "TimerFrame"
//           (text "TimerText")
//   buttons "NextButton" (won, Boss won), "LobbyButton" (won), "DoubleCoinsButton" (won),
//           "ClaimCharacterButton", "NoThanksButton" (won, Boss won), "ContinueButton" (won,
//           tutorial done), "HomeButton" (won, lost, Boss lost, Boss won), "RestartButton" (lost,
//           Boss lost), "SkipLevelButton" (lost),
//           "MoreTimeButton", "MissOutButton" (time-out)
//   tags    "EmojiTag" under the racer, holding "Name", "SnowMeter" (fill "SnowFill") and one
//           icon per face ("Hit_dizzy", "Cheer_happy", "Win_crown", ...)
#include "platform/button.h"
#include "platform/object.h"
#include "platform/text.h"
#include "scenes/panel_kit.h"

namespace flurry {

class cameramovement;
class EmojiController;
class OnboardingHints;
class QuarnManager;
class ui;

/// What buildRaceHud made; every handle reads null once its object is gone.
struct RaceHud {
  /// The object holding the screens' controllers (never hidden).
  Ref<GameObject> root;
  /// The coin counter and transitions.
  Ref<ui> screens;
  /// The level countdown.
  Ref<QuarnManager> countdown;
  /// The coin counter's text ("$500").
  Ref<Text> coinText;
  /// The countdown's frame (hidden on the tutorial level) and its label.
  Ref<GameObject> timerFrame;
  Ref<Text> timerText;
  /// The time-out panel.
  Ref<GameObject> timeOutPanel;
  /// Win panel of every race but the tutorial.
  Ref<GameObject> won;
  /// Lost panel of a main or Hurdles race.
  Ref<GameObject> gamelost;
  /// Lost panel of a Boss race.
  Ref<GameObject> gamelostdefeat;
  /// Win panel of a Boss race ("BOSS DEFEATED!"), with the next character's bar.
  Ref<GameObject> wondefeat;
  /// The Boss race's opening title ("BOSS RACE" and what wins it); it hides itself.
  Ref<GameObject> bossTitle;
  /// The first races' hints (on `root`); their screen parts are "SteerHint" and "MoreSnowHint",
  /// their world parts "LaneArrow" and "LanePulse".
  Ref<OnboardingHints> hints;
  /// Shown after the tutorial is won, where the win panel stays hidden: its button goes on.
  Ref<GameObject> tutorialDone;
  /// The win panel's lobby button.
  Ref<Button> lobbyButton;
};

/// Coins the win panel shows for a won level.
inline constexpr int kLevelCoins = 1000;

/// Builds the race's screens under `canvas` (null: a canvas of its own, "RaceHudCanvas", sort
/// order 20: over the race menu, under the hub's curtains and toasts). With `rig` set its panel
/// fields point at the panels.
/// Every panel starts hidden. The countdown and the coin counter live on `root` under the
/// canvas, so a given canvas must never be hidden: hiding it would stop the countdown for good.
RaceHud buildRaceHud(GameObject* canvas = nullptr, cameramovement* rig = nullptr);

/// Builds the Boss won panel ("BossWonPanel", hidden) under `canvas`, its buttons going through
/// `screens`. buildRaceHud calls it; whatever a Boss win grants is added onto the returned card.
panel_kit::Panel buildBossWonPanel(GameObject* canvas, Ref<ui> screens);

/// Puts the floating name tag (an EmojiController on a world-space canvas) on a racer: its name,
/// its reaction faces and the snow meter the player's tag shows. Returns the tag's object.
GameObject* attachEmoji(GameObject* racer);

}  // namespace flurry
