/*
 * Forwards the enable event to the ad service, or does nothing without one.
 */
#include "ads/show_inter_on_enable.h"

#include "ads/max_ad_manager.h"

namespace flurry {

void ShowInterOnEnable::OnEnable() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowGamePlayInterstitial();
}

}  // namespace flurry
