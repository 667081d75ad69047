#include "scenes/build_list.h"

#include "platform/scene.h"

namespace flurry::scenes {

void buildStartup(Scene& s);

void registerGameScenes() {
  SceneManager::registerScene("Startup", buildStartup);
  SceneManager::setBuildList({"Startup"});
}

}  // namespace flurry::scenes
