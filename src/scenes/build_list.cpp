#include "scenes/build_list.h"

#include <string>
#include <vector>

#include "platform/scene.h"
#include "scenes/ad_test_scenes.h"
#include "scenes/gameplay_scene.h"
#include "scenes/gold_rush_scene.h"
#include "scenes/level_scenes.h"
#include "scenes/lobby_scene.h"

namespace flurry::scenes {

void buildStartup(Scene& s);

void registerGameScenes() {
  SceneManager::registerScene("Startup", buildStartup);
  SceneManager::registerScene(kGamePlayScene, buildGamePlay);
  SceneManager::registerScene(kLobbyScene, buildLobby);
  SceneManager::registerScene(kGoldRushScene, flurry::buildGoldRush);
  registerAdTestScenes();
  // The catalogue addresses main level i as build index 3 + its offset, so exactly three
  // scenes stand before the level scenes; the named mode scenes stay out of the list (and out
  // of the level count the race wraps at).
  std::vector<std::string> list = {"Startup", kGamePlayScene, kLobbyScene};
  for (const std::string& name : registerLevelScenes()) list.push_back(name);
  SceneManager::setBuildList(list);
}

}  // namespace flurry::scenes
