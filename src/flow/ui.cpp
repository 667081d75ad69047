#include "flow/ui.h"

#include <string>

#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/gameplay_ad_hooks.h"
#include "race/race_context.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "state/my_player_prefs.h"

namespace flurry {

void ui::Awake() { instance = this; }
void ui::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void ui::Start() {
  // Only a store that has never held a balance gets the gift; a spent-out balance of 0 stays 0.
  if (!PlayerPrefs::HasKey(MyPlayerPrefs::ownCoins)) MyPlayerPrefs::addCoins(kStartingCoins);
  UpdateEarning();
}

void ui::UpdateEarning() {
  if (earningText) earningText->text = "$" + std::to_string(MyPlayerPrefs::getCoins());
}

void ui::DetuctEarning(int detuction) {
  MyPlayerPrefs::subCoins(detuction);
  UpdateEarning();
}

void ui::nextlevel() {
  const int selected = MyPlayerPrefs::getSelectedLevel();
  const int levelScenes = SceneManager::sceneCountInBuildSettings() - levelMarginScenes;
  const int stored = selected + 1 < levelScenes ? selected + 1 : 0;
  MyPlayerPrefs::setOwnLevel(stored, 1);
  if (PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0) == 0) {
    // Skipping the tutorial completes it as its win does: the selected level stays where it was
    // (0 for a new player), so the next race is the first main level, not the tutorial again.
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  } else {
    MyPlayerPrefs::setSelectedLevel(stored);
  }
  restartleveldefeat();
}

void ui::restartleveldefeat() { SceneLoader::load(kRaceScene); }

void ui::reopenActiveScene() {
  // Level scenes are loaded beside the race scene, so the active one is the race scene itself.
  Scene* active = SceneManager::GetActiveScene();
  if (!active) {
    Log::error("ui: no active scene to reopen; opening " + std::string(kRaceScene));
    SceneLoader::load(kRaceScene);
    return;
  }
  SceneLoader::load(active->name());
}

// Leaving the race lets it run again behind the loading cover, as it did before the panel.
void ui::leaveRace() {
  if (RaceContext* race = RaceContext::current()) race->releaseHolds();
}

void ui::restartlevel() {
  leaveRace();
  reopenActiveScene();
}

void ui::reload() { restartlevel(); }

void ui::newRestarAdLevel() {
  leaveRace();
  reopenActiveScene();
  if (GameManager* hub = GameManager::instance.get()) hub->ShowGamePlayInterstitial();
}

void ui::next() {
  if (!isTutorial) return;
  if (GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
  restartlevel();
}

void ui::Lobby() {
  leaveRace();
  // The first main level comes straight after the tutorial; the lobby waits until then.
  if (isTutorial) reopenActiveScene();
  else SceneLoader::load(kLobbyScene);
}

void ui::home() {
  if (GamePlayManager::isBossMode() || GamePlayManager::isHurdlesMode()) RaceRequest::clear();
  reopenActiveScene();
}

}  // namespace flurry
