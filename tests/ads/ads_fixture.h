#pragma once
// A tiny world for the ad tests: an engine with one scene, a 1080×1920 screen, a seeded run, the
// sandbox's settings in the test's own folder, and an AdMob stand-in that a test can mark ready
// (the real AdMob network is not part of this build).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ads/admob_manager.h"
#include "ads/app_open_ad_manager.h"
#include "ads/max_ad_manager.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/toast.h"
#include "platform/ui.h"

namespace flurry::testing {

/// Stands in for the AdMob network: ready when told, counts what it was asked to do.
class ScriptedAdmob final : public AdmobManager {
 public:
  bool interstitialReady = false;
  bool rewardedReady = false;
  int interstitialShows = 0, rewardedShows = 0, interstitialRequests = 0, rewardedRequests = 0;
  int bannerShows = 0, bannerHides = 0, bigBannerShows = 0, bigBannerHides = 0, collapsibleShows = 0;

  void RequestInterstitial() override { ++interstitialRequests; }
  bool isInterstitialAvailable() override {
    if (!interstitialReady) RequestInterstitial();
    return interstitialReady;
  }
  void ShowAdmobInterstitial() override { ++interstitialShows; }
  void RequestRewardBasedVideo() override { ++rewardedRequests; }
  bool checkadmobrewraded() override {
    if (!rewardedReady) RequestRewardBasedVideo();
    return rewardedReady;
  }
  void ShowRewardedAd() override { ++rewardedShows; }
  void ShowMMTopBanner() override { ++bannerShows; }
  void HideBanner() override { ++bannerHides; }
  void ShowBigBanner() override { ++bigBannerShows; }
  void HideBigBanner() override { ++bigBannerHides; }
  void ShowCollapsibleBanner() override { ++collapsibleShows; }
};

/// Counts the app paused / resumed notices.
class PauseProbe final : public Component {
 public:
  int paused = 0, resumed = 0;
  void OnApplicationPause(bool p) override { ++(p ? paused : resumed); }
};

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr const char* kKey = "TESTKEY_q9Zr41mB0x7LwPe3cVhN8uT2sK6jD5fYgA1oRiXnEbM0lCz4pW7yQ3tU9vS2aH8kJ6dF5gL1ZxQ_ab";
  Engine e;
  std::filesystem::path dir;

  void SetUp() override {
    Log::setQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "flurry-ads-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    AdSandbox::resetStatics();
    AppOpenAdManager::setInstance(nullptr);
    Random::seed(1234);
    e.createScene("T");
    Canvas::setScreenSize(1080, 1920);
    Time::timeScale = 1;
  }
  void TearDown() override {
    Toast::dismiss();
    AdSandbox::resetStatics();
    AppOpenAdManager::setInstance(nullptr);
    MaxAdManager::gamePlayAdTimeLeft = nullptr;
    Log::setFile("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::setQuiet(false);
  }

  std::string settingsFile() const { return (dir / AdSandbox::kFileName).string(); }
  /// Writes a settings file with the test key, short timings and the given fill; the sandbox reads it
  /// when it is first used.
  void writeSettings(float fill, float loadSeconds = 1.0f, float rewardedSeconds = 3.0f, float interstitialSeconds = 2.0f) {
    std::ofstream out(settingsFile());
    out << "{\"sdkKey\":\"" << kKey << "\",\"fillRate\":" << fill << ",\"loadSeconds\":" << loadSeconds
        << ",\"initSeconds\":0.1,\"rewardedSeconds\":" << rewardedSeconds << ",\"interstitialSeconds\":" << interstitialSeconds
        << ",\"bannerRetrySeconds\":30,"
        << "\"max\":{\"interstitial\":\"0a1b2c3d4e5f6071\",\"rewarded\":\"1a2b3c4d5e6f7081\",\"banner\":\"2a3b4c5d6e7f8091\","
        << "\"mrec\":\"3a4b5c6d7e8f90a1\",\"appOpen\":\"4a5b6c7d8e9fa0b1\"}}";
    out.close();
    AdSandbox::setSettingsPath(settingsFile());
  }
  static std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  AdSandbox& sandbox() { return e.system<AdSandbox>(); }
  void frame() { e.frame(kDt); }
  void run(double seconds) { e.runFor(seconds, kDt); }
};

}  // namespace flurry::testing
