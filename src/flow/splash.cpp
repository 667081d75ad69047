#include "flow/splash.h"

#include "platform/scene_loader.h"

namespace flurry {

void Splash::Start() {
  // A tenth of a second lets the ad service and the sound registry settle in first.
  invoke(0.1f, [this] { SceneLoader::load(nextSceneName); });
}

}  // namespace flurry
