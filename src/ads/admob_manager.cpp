#include "ads/admob_manager.h"

#include "ads/app_open_ad_manager.h"
#include "platform/log.h"

namespace flurry {

bool AdmobManager::isInterstitialAvailable() {
  RequestInterstitial();
  return false;
}

bool AdmobManager::checkadmobrewraded() {
  RequestRewardBasedVideo();
  return false;
}

void AdmobManager::ShowAppOpen() {
  Log::info("App Open is Called Outer");
  AppOpenAdManager::Instance().ShowAd();
}

}  // namespace flurry
