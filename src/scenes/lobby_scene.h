#pragma once
// The lobby scene "Lobby": a walkable floor with a shop of five drop points (300, 500, 800,
// 1200, 2000 coins), two counters with customers, the money of the last race laid out in front
// of the player, a briefcase with a bonus, the follow camera, the arrow, the coin label and the
// ways back to the race.
//
// Object names a scripted player presses: "RunButton" (shown once the lobby has nothing more to
// take), "LobbyHomeButton", and on the briefcase panel "BriefcaseVideoButton",
// "BriefcaseClaimButton", "BriefcaseBackButton".
#include "platform/scene.h"

namespace flurry::scenes {

/// The drop points' prices, in shop order.
inline constexpr int kLobbyPrices[] = {300, 500, 800, 1200, 2000};
/// The briefcase's bonus, coins.
inline constexpr int kBriefcaseReward = 500;

/// Builds the lobby into `scene` (a scene builder).
void buildLobby(Scene& scene);

}  // namespace flurry::scenes
