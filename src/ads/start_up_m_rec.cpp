/*
 * Queues two delayed ad requests on enable. Each looks up the ad service when it fires, so a
 * service created in the meantime is used.
 */
#include "ads/start_up_m_rec.h"

#include "ads/max_ad_manager.h"

namespace flurry {

void StartUpMRec::OnEnable() {
  invoke(5.0f, [] {
    if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowMRec();
  });
  invoke(8.0f, [] {
    if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowAppOpen();
  });
}

void StartUpMRec::OnDisable() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->HideMRec();
}

}  // namespace flurry
