/*
 * Ties the MREC to its object's enabled state. Both directions invoke the gameplay banner first,
 * and neither acts without an ad service.
 */
#include "ads/show_m_rec.h"

#include "ads/max_ad_manager.h"

namespace flurry {

void ShowMRec::OnEnable() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) {
    ads->GPInvokeBanner();
    ads->ShowMRec();
  }
}

void ShowMRec::OnDisable() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) {
    ads->GPInvokeBanner();
    ads->HideMRec();
  }
}

}  // namespace flurry
