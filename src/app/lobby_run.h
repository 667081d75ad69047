#pragma once
// The lobby under the autopilot: `--scene Lobby --autoplay pilot`, a script's `autoplay pilot`
// while the lobby is open, and the soak's visits after some wins.
#include <string>

namespace flurry::app {

/// Puts the lobby autopilot on the lobby player while `pilot` (and a lobby is open), and takes
/// it off otherwise. Call after every frame.
void lobbyAutoplayFrame(bool pilot);
/// The result line of the last visit the autopilot left, {"result":"left","paid":…,"coins":…,
/// "shops_paid":…,"picked_up":…,"laid_out":…,"sim_seconds":…}, once; "" when there is none new.
std::string takeLobbyResult();
/// A lobby is the open scene.
bool inLobby();

struct Session;
/// How a soak's visit to the lobby went.
enum class LobbyVisit {
  NoWay,  ///< the win panel showed no lobby button to press
  Left,   ///< the autopilot paid what it could and the race scene opened again
  Stuck,  ///< two minutes of game time went by without the way out
};
/// From a shown win panel: presses its lobby button and lets the autopilot play the visit.
LobbyVisit visitLobbyFromWinPanel(Session& s);

}  // namespace flurry::app
