#include "scenes/build_list.h"

#include "platform/scene.h"

namespace flurry::scenes {

void buildStartup(Scene& s);

void registerGameScenes() {
  SceneManager::registerScene("Startup", buildStartup);
  // The test yard registers itself; it is the place the start-up opens until the race exists.
  SceneManager::setBuildList({"Startup", "TestYard"});
}

}  // namespace flurry::scenes
