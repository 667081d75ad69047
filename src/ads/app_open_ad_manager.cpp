#include "ads/app_open_ad_manager.h"

#include "platform/log.h"

namespace flurry {

namespace {
std::unique_ptr<AppOpenAdManager>& slot() {
  static std::unique_ptr<AppOpenAdManager> instance;
  return instance;
}
}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
  if (!slot()) slot() = std::make_unique<AppOpenAdManager>();
  return *slot();
}

void AppOpenAdManager::setInstance(std::unique_ptr<AppOpenAdManager> instance) { slot() = std::move(instance); }

void AppOpenAdManager::ShowAd() { Log::info("App open ad is not ready yet."); }

}  // namespace flurry
