/*
 * Runs the lobby without a person, either as a frame-by-frame hook or as a whole visit from the
 * win panel. The hook attaches a LobbyPilot to the money stack's object, and the pilot reports
 * through onLeave into gResult. takeLobbyResult() hands that line out and empties it, so whoever
 * calls first gets it. visitLobbyFromWinPanel() uses the same hook and takes the line itself as
 * its sign that the pilot has left.
 */
#include "app/lobby_run.h"

#include "app/game_session.h"
#include "lobby/lobby_pilot.h"
#include "lobby/money_stack_handler.h"
#include "lobby/shop_manager.h"
#include "platform/button.h"
#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/object.h"

namespace flurry::app {

namespace {
// Holds one report at most; a newer one replaces a line nobody took.
std::string gResult;

void keepResult(const LobbyPilot::Report& r) {
  gResult = JsonLine()
                .text("result", "left")
                .integer("paid", r.paid)
                .integer("coins", r.coins)
                .integer("shops_paid", r.shopsPaid)
                .integer("picked_up", r.piecesPicked)
                .integer("laid_out", r.laidOut)
                .fixed("sim_seconds", double(r.simSeconds), 3)
                .str();
}
}  // namespace

bool inLobby() { return ShopManager::instance.get() != nullptr; }

void lobbyAutoplayFrame(bool pilot) {
  ShopManager* shop = ShopManager::instance.get();
  MoneyStackHandler* stack = shop ? shop->moneyStackHandler.get() : nullptr;
  if (!stack) return;
  auto* current = stack->gameObject()->GetComponent<LobbyPilot>();
  if (!pilot) {
    if (current) Destroy(current);
    return;
  }
  // Called every frame, so a pilot already in place is kept and no second one is added.
  if (current) return;
  LobbyPilot::onLeave = keepResult;
  stack->gameObject()->AddComponent<LobbyPilot>()->stack = stack;
}

namespace {
// The button of that name if a player could press it now, else null.
Button* shownButton(const char* name) {
  GameObject* g = GameObject::Find(name);
  return g && g->activeInHierarchy() ? g->GetComponent<Button>() : nullptr;
}
}  // namespace

LobbyVisit visitLobbyFromWinPanel(Session& s) {
  // The win screen may show the character meter first; its way on leads to the lobby button.
  if (!shownButton("LobbyButton"))
    for (const char* next : {"NoThanksButton", "ContinueButton"})
      if (Button* b = shownButton(next); b && b->click()) {
        // One frame lets the click take effect before the lobby button is looked up again.
        stepSession(s, 1.0f / 60.0f);
        break;
      }
  Button* lobby = shownButton("LobbyButton");
  if (!lobby || !lobby->click()) return LobbyVisit::NoWay;
  // Drops a line left from an earlier visit, which would otherwise count as this one's.
  takeLobbyResult();
  const float dt = 1.0f / 60.0f;
  bool left = false;
  // 60 * 120 = 7200 frames of 1/60 s make 120 s of game time.
  for (long f = 0; f < 60L * 120; ++f) {
    stepSession(s, dt);
    lobbyAutoplayFrame(true);
    // The report can come some frames before the lobby closes, and taking it empties it, so the
    // fact is remembered here.
    left = left || !takeLobbyResult().empty();
    if (left && !inLobby()) return LobbyVisit::Left;
  }
  Log::error("soak: a lobby visit found no way out in 120 s");
  return LobbyVisit::Stuck;
}

std::string takeLobbyResult() {
  std::string r;
  r.swap(gResult);
  return r;
}

}  // namespace flurry::app
