#include "app/race_run.h"

#include <cstdio>

#include "flow/game_play_manager.h"
#include "platform/button.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "race/ai_controller.h"
#include "race/cameramovement.h"
#include "race/player_controller.h"
#include "race/route_walker.h"
#include "state/level_behaiour.h"
#include "state/level_manager.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

namespace flurry::app {

void applyRaceRequest(const Options& o) {
  if (o.mode == "tutorial") {
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 0);
    return;
  }
  if (o.level || !o.mode.empty()) PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  if (o.level) MyPlayerPrefs::setSelectedLevel(*o.level);
  if (o.mode == "boss") {
    ModeFlags::isBossMode = true;
    LevelManager::bossLayoutRequest = o.layout;
  } else if (o.mode == "hurdles") {
    ModeFlags::isHurdlesMode = true;
    MyPlayerPrefs::setHurdlesLevel(o.layout);
  }
}

namespace {
std::string gAutoplay;

PLayerController* racer(GamePlayManager& gm);
}  // namespace

void setAutoplay(const std::string& mode) {
  gAutoplay = mode == "pilot" ? mode : "";
  if (gAutoplay.empty()) Joystick::clearScripted();
  autoplayFrame();
}

void autoplayFrame() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm || !gm->currentLevel) return;
  PLayerController* p = racer(*gm);
  if (!p) return;
  (void)p;
}

namespace {
Button* shownButton(const std::string& name) {
  GameObject* g = GameObject::Find(name);
  if (!g || !g->activeInHierarchy()) return nullptr;
  auto* b = g->GetComponent<Button>();
  return b && b->interactable ? b : nullptr;
}

PLayerController* racer(GamePlayManager& gm) {
  if (gm.currentPlayer < 0 || gm.currentPlayer >= int(gm.playerController.size())) return nullptr;
  return gm.playerController[size_t(gm.currentPlayer)].get();
}
}  // namespace

float RaceDriver::timeLimit() const {
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  if (o_.mode == "tutorial") return 120.0f;
  const float t = cat.timeOf(o_.mode.empty() ? level_ : MyPlayerPrefs::getSelectedLevel());
  if (o_.mode == "hurdles") return 2.0f * t;
  return t > 0.0f ? t : 120.0f;
}

// The race scene is ready once its manager has placed the player on the layout; a main race
// then waits for its start button, which the driver presses as a player would.
bool RaceDriver::begin() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm || !gm->currentLevel || !racer(*gm) || !racer(*gm)->gameObject()->activeInHierarchy()) return false;
  if (!gm->raceStarted) {
    if (Button* start = shownButton("StartButton")) start->click();
    else gm->startGameplay();
  }
  if (!gm->raceStarted) return false;
  started_ = true;
  startedAt_ = Time::time;
  level_ = gm->raceLevelIndex;
  if (o_.walkToFinish) {
    // The route proves the layout; nobody races it.
    for (const Ref<GameObject>& g : gm->ai)
      if (g) g->SetActive(false);
    for (const Ref<GameObject>& g : gm->animals)
      if (g) g->SetActive(false);
    PLayerController* p = racer(*gm);
    auto* walker = p->gameObject()->AddComponent<RouteWalker>();
    walker->racer = p;
    walker->level = gm->currentLevel;
  }
  return true;
}

bool RaceDriver::step() {
  if (!result_.empty()) return true;
  if (!started_ && !begin()) return false;
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm) {
    result_ = "timeout";
    return true;
  }
  if (PLayerController* p = racer(*gm)) stage_ = p->stage;
  if (gm->victoryDone) {
    result_ = "won";
    winner_ = "PLAYER";
  } else if (cameramovement::Instance && cameramovement::Instance->gamelost &&
             cameramovement::Instance->gamelost->activeInHierarchy()) {
    result_ = "lost";
    winner_ = "bot0";
    for (std::size_t i = 0; i < gm->ai.size(); ++i) {
      AIcontroller* bot = gm->ai[i] ? gm->ai[i]->GetComponent<AIcontroller>() : nullptr;
      if (bot && bot->finished) winner_ = "bot" + std::to_string(i);
    }
  } else if (Time::time - startedAt_ > timeLimit() + 15.0f) {
    // The level's time plus the closing sequence.
    result_ = o_.walkToFinish ? "stuck" : "timeout";
  }
  if (!result_.empty()) endedAt_ = Time::time;
  return !result_.empty();
}

std::string RaceDriver::resultLine(double wallSeconds) const {
  char buf[512];
  std::string extra;
  if (result_ == "stuck") extra = ",\"stage\":" + std::to_string(stage_);
  if (!winner_.empty() && !o_.walkToFinish) extra += ",\"winner\":\"" + winner_ + "\"";
  if (!o_.mode.empty()) extra += ",\"mode\":\"" + o_.mode + "\",\"layout\":" + std::to_string(o_.layout);
  std::snprintf(buf, sizeof buf, "{\"result\":\"%s\",\"level\":%d%s,\"sim_seconds\":%.3f,\"wall_seconds\":%.3f,\"coins\":%d}",
                result_.c_str(), level_, extra.c_str(), double(endedAt_ - startedAt_), wallSeconds, MyPlayerPrefs::getCoins());
  return buf;
}

}  // namespace flurry::app
