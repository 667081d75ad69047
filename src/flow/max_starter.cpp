/*
 * Schedules the next scene on a timer and passes ad requests to the ad manager when there is one.
 */
#include "flow/max_starter.h"

#include "ads/max_ad_manager.h"
#include "platform/scene_loader.h"

namespace flurry {

void MaxStarter::Start() {
  // Timed from Start, not tied to the outcome of the ad request below.
  invoke(1.0f, [this] { LoadNextScene(); });
  if (appOpenAtStartUp && MaxAdManager::Instance) MaxAdManager::Instance->ShowAppOpenAtStartUp();
}

void MaxStarter::LoadNextScene() { SceneLoader::load(nextSceneName); }

void MaxStarter::ShowBanner() {
  if (MaxAdManager::Instance) MaxAdManager::Instance->ShowBanner();
}

void MaxStarter::ShowAppOpen() {
  if (MaxAdManager::Instance) MaxAdManager::Instance->ShowAppOpen();
}

}  // namespace flurry
