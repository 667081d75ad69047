#pragma once
// The race scene "GamePlay": main menu and race in one. Its builder lays out the race manager,
// the roster, the bots and Boss animals, the cameras, the win balls and the race's screens; the
// manager loads the level scene into it when it opens.
//
// Object names of its controls (a scripted player presses buttons by name):
//   "StartButton", "BiggerBallButton", "ShopButton", "SkinsButton", "ModeButton",
//   "PauseButton", "ResumeButton", "HomeButton", (the item shop's in scenes/shop_panel.h)
//   "MusicButton", "VibButton"; the menu's later buttons sit under "TutorialObjects"
#include "platform/scene.h"

namespace flurry::scenes {

/// Registered name of the race scene.
inline constexpr const char* kGamePlayScene = "GamePlay";
/// Registered name of the lobby scene.
inline constexpr const char* kLobbyScene = "Lobby";
/// Registered name of the Gold Rush scene.
inline constexpr const char* kGoldRushScene = "GoldRush";

/// Builds the race scene into `scene` (a scene builder).
void buildGamePlay(Scene& scene);

}  // namespace flurry::scenes
