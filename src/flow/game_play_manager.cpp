#include "flow/game_play_manager.h"

#include "flow/level_complete_anim1.h"
#include "race/ai_controller.h"
#include "race/player_controller.h"
#include "state/level_behaiour.h"

namespace flurry {

void GamePlayManager::Awake() { instance = this; }
void GamePlayManager::Start() {}
void GamePlayManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}
void GamePlayManager::updatePlayer(int) {}
void GamePlayManager::startGameplay() {}
void GamePlayManager::levelComplete() {}
void GamePlayManager::levelCompleteDefeat() {}
void GamePlayManager::Dead_Gorilla() {}
Routine GamePlayManager::Victory() { co_return; }
void GamePlayManager::levelfailedDefeat() {}
void GamePlayManager::Home() {}
void GamePlayManager::openShop() {}
void GamePlayManager::closeShop() {}
void GamePlayManager::pause() {}
void GamePlayManager::Resume() {}
void GamePlayManager::Music_ON() {}
void GamePlayManager::Vib_ON() {}
void GamePlayManager::StartHardMode() {}
void GamePlayManager::StartDefeatMode() {}
Routine GamePlayManager::opening() { co_return; }
void GamePlayManager::loadLevelScene() {}
void GamePlayManager::setLevel() {}
void GamePlayManager::setAiPos() {}
void GamePlayManager::setAnimalPos() {}
void GamePlayManager::wireRaceHooks() {}

}  // namespace flurry
