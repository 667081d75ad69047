/*
 * Forwards the test screen's buttons to the ad service, its AdMob manager or the MAX client. The
 * service is looked up anew at each press through ads() and admob(), so a button whose target is
 * gone does nothing. The debugger report and the scene change do without the service. A rewarded
 * video comes back through OnRewardedDoneEvent, which sets the service's canShowAd.
 */
#include "ads/ads_testing.h"

#include "ads/admob_manager.h"
#include "ads/ads_ids.h"
#include "ads/max_ad_manager.h"
#include "platform/ads.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/toast.h"

namespace flurry {

namespace {
MaxAdManager* ads() { return MaxAdManager::Instance.get(); }
// Null when the service or its manager is missing, so one test in the caller covers both.
AdmobManager* admob() { return ads() ? ads()->admobManager.get() : nullptr; }
const char* truth(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdsTesting::ShowMainMenuInter() {
  if (ads()) ads()->ShowMainMenuInterstitial();
}
void AdsTesting::ShowGamePlayInter() {
  if (ads()) ads()->ShowGamePlayInterstitial();
}
void AdsTesting::ShowMainMenuReward() {
  // The reward may arrive after this screen is gone, so the callback holds a Ref and tests it
  // before the call.
  Ref<AdsTesting> self(this);
  if (ads()) ads()->ShowRewardedAd([self] {
    if (self) self->OnRewardedDoneEvent();
  });
}
void AdsTesting::OnRewardedDoneEvent() {
  Log::info("Rewarded Givne");
  if (ads()) ads()->canShowAd = true;
}
void AdsTesting::ShowGameWithAd() {
  if (ads()) ads()->ShowAdWithGame();
}
void AdsTesting::ShowDebugger() {
  std::string report;
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    const bool ready = maxClient().isAdReady(f, AdsIDS::maxUnit(f));
    // The separator is made a std::string first so that + joins text rather than adding to a
    // pointer; it is empty before the first format and a comma before the others.
    report += std::string(report.empty() ? "" : ", ") + adFormatKey(f) + (ready ? " ready" : " not ready");
  }
  Log::info("Mediation debugger: MAX " + report);
  Toast::show("MAX: " + report);
}
void AdsTesting::showbanner() {
  if (ads()) ads()->MMInvokeBanner();
}
void AdsTesting::Gpshowbannermax() {
  if (ads()) ads()->GPInvokeBanner();
}
void AdsTesting::showappopen() {
  if (ads()) ads()->ShowAppOpen();
}
void AdsTesting::showbigbanner() {
  if (ads()) ads()->ShowMRec();
}
void AdsTesting::destrorybanner() {
  if (!ads()) return;
  ads()->HideBanner();
  ads()->HideMRec();
}
void AdsTesting::showlangfu() {
  MaxAdManager* m = ads();
  if (!m) return;
  Log::info(std::string("max maxAppOpenPriorty ") + truth(m->maxAppOpenPriorty));
  Log::info(std::string("max maxTopBannerPriorty ") + truth(m->maxTopBannerPriorty));
  Log::info(std::string("max admobRewardedPriorty ") + truth(m->admobRewardedPriorty));
  Log::info(std::string("max mainMenuAdmobPriorty ") + truth(m->mainMenuAdmobPriorty));
  Log::info(std::string("max gamePlayMaxPriorty ") + truth(m->gamePlayMaxPriorty));
  Log::info(std::string("max GPmaxTopBannerPriorty ") + truth(m->GPmaxTopBannerPriorty1));
}
void AdsTesting::nextscene() { SceneManager::LoadScene("gpscene"); }
void AdsTesting::staticBanner() {
  if (admob()) admob()->ShowMMTopBanner();
}
void AdsTesting::loadcollapBanner() {
  if (admob()) admob()->RequestCollapsibleBanner();
}
void AdsTesting::collapsibleBanner() {
  if (admob()) admob()->ShowCollapsibleBanner();
}
void AdsTesting::MaxBanner() {
  if (!ads()) return;
  // Goes to the client directly instead of through the service's banner calls; the view is created
  // before it is shown.
  maxClient().createAdView(AdFormat::Banner, AdsIDS::MaxBannerAdId(), AdViewPosition::BottomCenter);
  maxClient().showAdView(AdFormat::Banner, AdsIDS::MaxBannerAdId());
}

}  // namespace flurry
