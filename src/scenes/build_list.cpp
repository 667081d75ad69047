#include "scenes/build_list.h"

#include "platform/scene.h"
#include "scenes/level_scenes.h"

namespace flurry::scenes {

void buildStartup(Scene& s);

void registerGameScenes() {
  SceneManager::registerScene("Startup", buildStartup);
  // Level scenes are loadable by name now; they join the build list from index 3 on once the
  // race scene and the other two non-level scenes stand before them (the catalogue addresses
  // main levels as 3 + offset).
  registerLevelScenes();
  // The test yard registers itself; it is the place the start-up opens until the race exists.
  SceneManager::setBuildList({"Startup", "TestYard"});
}

}  // namespace flurry::scenes
