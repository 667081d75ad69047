/*
 * Requests the ad service's banner at start, if a service exists, and handles scene return.
 */
#include "flow/backseen.h"

#include "ads/max_ad_manager.h"
#include "platform/scene.h"

namespace flurry {

void backseen::Start() {
  if (MaxAdManager::Instance) MaxAdManager::Instance->GPInvokeBanner();
}

void backseen::shiftbackseen() { SceneManager::LoadScene("AdsTesting"); }

}  // namespace flurry
