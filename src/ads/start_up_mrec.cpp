/*
 * Delays both ads from the same enable, so the app-open request follows the MREC by three seconds;
 * a missing ad service is skipped.
 */
#include "ads/start_up_mrec.h"

#include "ads/max_ad_manager.h"

namespace flurry {

void StartUpMRec::OnEnable() {
  invoke(5.0f, [] {
    if (MaxAdManager* m = MaxAdManager::Instance.get()) m->ShowMRec();
  });
  invoke(8.0f, [] {
    if (MaxAdManager* m = MaxAdManager::Instance.get()) m->ShowAppOpen();
  });
}

void StartUpMRec::OnDisable() {
  if (MaxAdManager* m = MaxAdManager::Instance.get()) m->HideMRec();
}

}  // namespace flurry
