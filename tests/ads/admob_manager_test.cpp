// The AdMob side over its sandbox network, the app-open ad, the identifiers' forms and the
// revenue and SolarEngine records of a paid AdMob impression.
#include <nlohmann/json.hpp>

#include "ads/ads_ids.h"
#include "ads/analytics_revenue_ads.h"
#include "ads/solar_config.h"
#include "ads_fixture.h"
#include "platform/prefs.h"

using namespace flurry;
using namespace flurry::testing;

namespace {

// Gives each test a manager component whose client has had time to initialise. The tests then move
// time on with run and frame, and compare the manager's answers with what the sandbox network
// recorded.
class AdmobTest : public AdsFixture {
 protected:
  AdmobManager* admob = nullptr;
  void SetUp() override {
    AdsFixture::SetUp();
    writeSettings(1.0f);
    admob = GameObject::create("Admob")->AddComponent<AdmobManager>();
    run(0.6);  // the client initialises
  }
  // The cast is unchecked, so it holds only while admobClient returns the sandbox.
  AdSandbox& net() { return static_cast<AdSandbox&>(admobClient()); }
  std::string logText() { return readFile(dir / "log.txt"); }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void logToFile() { ASSERT_TRUE(Log::setFile((dir / "log.txt").string())); }
  static int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // Searching on from the next character counts overlapping matches too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// The log file is opened before the first check so that the line written by the one load falls
// inside it.
TEST_F(AdmobTest, AFailedAvailabilityCheckStartsOneLoadAndChecksWhileItLoadsStartNone) {
  logToFile();
  EXPECT_FALSE(admob->isInterstitialAvailable());
  EXPECT_EQ(net().loadStartTimes(AdFormat::Interstitial).size(), 1u);
  EXPECT_TRUE(admob->interstitialLoading());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(admob->isInterstitialAvailable()) << "still loading";
  // Both calls ask about the rewarded ad under different names, and the single rewarded load
  // expected below shows that they share one load.
  EXPECT_FALSE(admob->checkadmobrewraded());
  EXPECT_FALSE(admob->isRewaredAvailable());
  EXPECT_EQ(net().loadStartTimes(AdFormat::Interstitial).size(), 1u) << "no pile of loads";
  EXPECT_EQ(net().loadStartTimes(AdFormat::Rewarded).size(), 1u);
  EXPECT_EQ(occurrences(logText(), "Loading the interstitial ad."), 1);
  run(3.0);
  EXPECT_TRUE(admob->isInterstitialAvailable());
  EXPECT_TRUE(admob->checkadmobrewraded());
  EXPECT_EQ(net().loadStartTimes(AdFormat::Interstitial).size(), 1u) << "a loaded ad asks for no load";
}

TEST_F(AdmobTest, AShownInterstitialIsReloadedWhenItCloses) {
  AdSandbox::setHeadless(true);
  admob->RequestInterstitial();
  run(3.0);
  ASSERT_TRUE(admob->isInterstitialAvailable());
  admob->ShowAdmobInterstitial();
  frame();
  EXPECT_TRUE(net().showingFullScreen());
  EXPECT_FALSE(admob->interstitial.has_value()) << "an ad is shown once";
  // The wait is taken from the sandbox's own ad length plus a margin, so the test still holds if
  // that length changes.
  run(net().timings().interstitialSeconds + 0.5);  // the ad runs its length and closes
  EXPECT_FALSE(net().showingFullScreen());
  // The first load is the explicit request and the second comes from the close. The test makes no
  // availability check after the show, since a failed check starts a load itself and would hide
  // whether closing did.
  EXPECT_EQ(net().loadStartTimes(AdFormat::Interstitial).size(), 2u) << "closing loads the next one";
}

TEST_F(AdmobTest, AnAppOpenAdLoadedFiveHoursAgoIsNotShownAndANewOneIsLoaded) {
  AppOpenAdManager& app = AppOpenAdManager::Instance();
  app.LoadAd();
  app.LoadAd();
  EXPECT_EQ(net().loadStartTimes(AdFormat::AppOpen).size(), 1u) << "one load in flight";
  run(3.0);
  ASSERT_TRUE(app.hasAd());
  // An ad lives four hours, or 240 minutes, from its load. The bound is a minute short of that to
  // allow for the time the test has taken since.
  EXPECT_GT(app._expireTime, AppOpenAdManager::Clock::now() + std::chrono::minutes(239));
  // The expiry is moved instead of the clock: five hours of age less four of life leaves it one
  // hour in the past.
  app._expireTime = AppOpenAdManager::Clock::now() - std::chrono::hours(1);  // loaded 5 h ago
  logToFile();
  app.ShowAd();
  frame();
  EXPECT_FALSE(net().showingFullScreen());
  EXPECT_NE(logText().find("App open ad is not ready yet."), std::string::npos);
  // LoadAd is not called again here, so the second load must come from the refused ShowAd.
  EXPECT_EQ(net().loadStartTimes(AdFormat::AppOpen).size(), 2u) << "an expired ad is replaced";
  run(3.0);
  ASSERT_TRUE(app.hasAd());
  app.ShowAd();
  frame();
  EXPECT_TRUE(net().showingFullScreen()) << "the fresh ad shows";
}

TEST_F(AdmobTest, TheCollapsibleBannerShowsRightAfterAskingForALoad) {
  admob->ShowCollapsibleBanner();
  const std::string& unit = AdsIDS::collapsibleBannerID();
  ASSERT_FALSE(unit.empty());
  EXPECT_TRUE(net().hasAdView(AdFormat::Banner, unit));
  EXPECT_TRUE(net().adViewShown(AdFormat::Banner, unit)) << "shown as soon as it is asked for";
  // Being shown and being loaded are separate states: the view counts as shown at once, while the
  // loaded flag waits for the load to finish.
  EXPECT_FALSE(admob->isCollapsibleBannerLoaded);
  run(3.0);
  EXPECT_TRUE(admob->isCollapsibleBannerLoaded);
  EXPECT_TRUE(net().adViewVisible(AdFormat::Banner));
  admob->HideCollapsibleBanner();
  run(0.1);
  EXPECT_FALSE(net().adViewVisible(AdFormat::Banner));
}

TEST_F(AdmobTest, APaidEventOfOneAndAHalfMillionMicrosReportsOnePointFiveAndAnEcpmOf1500) {
  // Events left from the setup are dropped, so the records found below come from the two calls
  // under test.
  Analytics::clear();
  AdInfo v;
  v.valueMicros = 1500000;
  v.currencyCode = "EUR";
  v.adFormat = "INTERSTITIAL";
  AnalyticsRevenueAds::OnRevenueAdmobPaidEvent(v);
  SolarConfig::TrackAdPaid_Admob("Interstitial", v);
  // These stay null until an event of the right name is found. The assertion after the loop stops
  // on a missing one, because indexing a null json value would quietly turn it into an object.
  nlohmann::json af, fb, se;
  for (const AnalyticsEvent& e : Analytics::recent()) {
    nlohmann::json j = nlohmann::json::parse(e.line);
    if (e.name == "af_ad_revenue") af = j;
    if (e.name == "ad_impression") fb = j;
    if (e.name == "se_ad_impression") se = j;
  }
  ASSERT_FALSE(af.is_null() || fb.is_null() || se.is_null());
  EXPECT_EQ(af["sink"], "appsflyer");
  EXPECT_DOUBLE_EQ(af["params"]["revenue"].get<double>(), 1.5);
  EXPECT_EQ(af["params"]["currency"], "EUR") << "the code goes out as the currency";
  EXPECT_FALSE(af["params"].contains("country"));
  EXPECT_DOUBLE_EQ(fb["params"]["value"].get<double>(), 1.5);
  EXPECT_EQ(fb["params"]["ad_platform"], "admob");
  EXPECT_EQ(fb["params"]["ad_format"], "INTERSTITIAL") << "the real format, not the currency";
  EXPECT_EQ(fb["params"]["currency"], "EUR");
  // 1500000 micros are 1.5 units of currency for one impression, and eCPM is the revenue of a
  // thousand: 1.5 * 1000 = 1500.
  EXPECT_DOUBLE_EQ(se["params"]["ecpm"].get<double>(), 1500.0);
  EXPECT_EQ(se["params"]["ad_type"], 2);
  EXPECT_EQ(se["params"]["ad_id"], AdsIDS::admobInterAdID());
  EXPECT_EQ(se["params"]["K3"], 2);
}

TEST_F(AdmobTest, SolarEngineAdTypesAndUnits) {
  // The first field picks the MAX or the AdMob mapping. The MAX names are matched by exact case,
  // "MRec" giving 3 and "MREC" 0, and 0 is also the result for the app-open names.
  struct Case {
    bool max;
    const char* type;
    int adType;
  } cases[] = {{true, "BANNER", 1},  {true, "INTERSTITIAL", 2}, {true, "REWARDED", 3}, {true, "MRec", 3},
               {true, "MREC", 0},    {true, "APPOPEN", 0},      {false, "Banner", 1},  {false, "Interstitial", 2},
               {false, "Rewarded", 3}, {false, "App_Open", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.max ? SolarConfig::adTypeMax(c.type) : SolarConfig::adTypeAdmob(c.type), c.adType) << c.type;
  EXPECT_EQ(SolarConfig::admobUnitFor("App_Open"), AdsIDS::admobRewardedAdID()) << "as the record always had it";
  EXPECT_EQ(SolarConfig::admobUnitFor("Banner"), AdsIDS::admobBannerID());
}

TEST_F(AdmobTest, RevenueFromTheSandboxComesInMicrosOfItsCurrency) {
  Analytics::clear();
  admob->ShowMMTopBanner();
  run(3.0);
  int impressions = 0;
  for (const AnalyticsEvent& e : Analytics::recent()) {
    // A paid banner may record other events as well, so only this name is counted. The amount is
    // the sandbox's own, so just its sign is checked.
    if (e.name != "ad_impression") continue;
    ++impressions;
    nlohmann::json j = nlohmann::json::parse(e.line);
    EXPECT_EQ(j["params"]["ad_platform"], "admob");
    EXPECT_GT(j["params"]["value"].get<double>(), 0.0);
  }
  EXPECT_EQ(impressions, 1) << "one paid impression per banner load";
}

TEST(AdsIdsForm, EachIdentifierIsCheckedByItsForm) {
  // The near misses each break one rule: upper-case hex, 15 characters in place of 16, a wrong
  // prefix. The AdMob value with 17 and 9 digits is as long as the valid one with 16 and 10, so a
  // check of total length alone would not pass this table.
  struct Case {
    const char* value;
    bool key, maxUnit, admobUnit;
  } cases[] = {
      {"0123456789abcdef", false, true, false},
      {"0123456789ABCDEF", false, false, false},
      {"0123456789abcde", false, false, false},
      {"ca-app-pub-1234567890123456/1234567890", false, false, true},
      {"ca-app-pub-1234567890123456/123456789", false, false, false},
      {"ca-app-pub-12345678901234567/123456789", false, false, false},
      {"xx-app-pub-1234567890123456/1234567890", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdsIDS::isMaxSdkKey(c.value), c.key) << c.value;
    EXPECT_EQ(AdsIDS::isMaxUnit(c.value), c.maxUnit) << c.value;
    EXPECT_EQ(AdsIDS::isAdmobUnit(c.value), c.admobUnit) << c.value;
  }
  // Both keys are 86 characters long, so it is the '-' that makes the second one fail, not its
  // length.
  EXPECT_TRUE(AdsIDS::isMaxSdkKey(std::string(80, 'a') + "_B9z_0"));
  EXPECT_FALSE(AdsIDS::isMaxSdkKey(std::string(85, 'a') + "-"));
}

TEST_F(AdsFixture, AMalformedIdentifierIsNamedNotShownAndItsUnitStaysOff) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is handed over. The SDK key in it is well formed and only the interstitial unit is
  // not.
  std::ofstream(settingsFile()) << "{\"sdkKey\":\"" << kKey << "\",\"max\":{\"interstitial\":\"SECRET-not-hex\"}}";
  AdSandbox::setSettingsPath(settingsFile());
  ASSERT_TRUE(Log::setFile((dir / "log.txt").string()));
  // The count is taken before any identifier is read, so the single extra error expected below
  // belongs to the malformed unit and the good key adds none.
  const int errors = Log::errorCount();
  EXPECT_TRUE(AdsIDS::MaxInterstitialAdID().empty());
  EXPECT_EQ(AdsIDS::MaxSdkKey(), kKey);
  EXPECT_EQ(Log::errorCount(), errors + 1);
  const std::string log = readFile(dir / "log.txt");
  EXPECT_NE(log.find("max.interstitial"), std::string::npos);
  EXPECT_EQ(log.find("SECRET"), std::string::npos) << "a key is never logged";
  EXPECT_EQ(log.find(kKey), std::string::npos);
}

}  // namespace
