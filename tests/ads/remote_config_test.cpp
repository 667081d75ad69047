// The remote flags read from a real server on 127.0.0.1: a launch is the ad service and the
// reading script made on a fresh client over one store file, as the game makes them at start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/remote_config_script.h"
#include "ads_fixture.h"
#include "platform/dev_server.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/remote_config.h"

using namespace flurry;
using namespace flurry::testing;
using Mode = DevServerBehaviour::Mode;

namespace {

// The starting value of every boolean flag, in the key table's order.
std::vector<bool> startingFlags() {
  return {false, false, false, true,  true,  false, true, true, false,
          false, false, false, false, false, false, true, true, false};
}

class RemoteConfigFixture : public AdsFixture {
 protected:
  DevServer server;
  void SetUp() override {
    AdsFixture::SetUp();
    writeSettings(1.0f);
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.sqlite").string()));
    ASSERT_TRUE(server.start(0));
    Os::setLanguageOverride("en_US");
    ASSERT_TRUE(Log::setFile(logFile()));
  }
  std::string logFile() const { return (dir / "flurry.log").string(); }
  // Lines logged since the last call.
  std::string newLog() {
    const std::string all = readFile(logFile());
    std::string fresh = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return fresh;
  }
  std::size_t seen_ = 0;
  void TearDown() override {
    RemoteConfig::reset();
    Os::setLanguageOverride("");
    server.stop();
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }
  void serve(const std::string& parameters) { server.serveText("/config", R"({"parameters":)" + parameters + "}"); }

  // One launch of the game: a fresh client pointed at `url`, the ad service and the script made,
  // frames run until the client has nothing out (at most `seconds` of real time).
  MaxAdManager& launch(const std::string& url, double seconds = 5.0, double timeout = 5.0) {
    RemoteConfig::reset();
    RemoteConfigSettings s;
    s.url = url;
    s.timeoutSeconds = timeout;
    RemoteConfig::setSettings(s);
    GameObject* go = GameObject::create("MaxAdManager");
    MaxAdManager* ads = go->AddComponent<MaxAdManager>();
    go->AddComponent<RemoteConfig_Script>();
    frame();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      frame();
      if (!RemoteConfig::busy()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    frame();
    frame();
    return *ads;
  }
  MaxAdManager& twoLaunches(const std::string& parameters) {
    serve(parameters);
    launch(server.url("/config"));
    return launch(server.url("/config"));
  }
  static std::vector<bool> flags(const MaxAdManager& ads) {
    std::vector<bool> out;
    for (const auto& [key, field] : RemoteConfig_Script::boolKeys()) out.push_back(ads.*field);
    return out;
  }
};

}  // namespace

TEST_F(RemoteConfigFixture, OnlyDisableAllAdsDefinedTurnsTheTrueByDefaultFlagsFalse) {
  MaxAdManager& ads = twoLaunches(R"({"disableAllAds36":true})");
  EXPECT_TRUE(ads.disableAllAds36);
  for (bool MaxAdManager::*f : {&MaxAdManager::mainMenuAdmobPriorty, &MaxAdManager::gamePlayMaxPriorty,
                                &MaxAdManager::maxTopBannerPriorty, &MaxAdManager::showCrossPromo,
                                &MaxAdManager::showLobbyInterstitial, &MaxAdManager::disableAppOpenForground})
    EXPECT_FALSE(ads.*f);
  EXPECT_EQ(ads._gamePlayAdTimeString, "60");
  EXPECT_NE(newLog().find("Remote data loaded and ready (last fetch time "), std::string::npos);
}

// Whatever stops the fetch, the launch runs on the starting values, with the Part's line.
TEST_F(RemoteConfigFixture, NoServerOrAFetchThatFailsLeavesEveryFlagAtItsStart) {
  serve(R"({"disableAllAds36":true,"showDirectInterAd":true,"_gamePlayAdTimeString":"20"})");
  launch(server.url("/config"));  // something is active from an earlier launch
  struct Case {
    const char* name;
    DevServerBehaviour behaviour;
    bool address;
    const char* body;  // null: the served document
    const char* line;
  };
  const Case cases[] = {
      {"no address", {}, false, nullptr, "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {"server error", {Mode::Fail, 0, 500}, true, nullptr, "Fetch failed for unknown reason"},
      {"throttled", {Mode::Throttle, 0, 500, 30}, true, nullptr, "Fetch throttled until "},
      {"malformed", {}, true, "{\"parameters\":[1,2", "Fetch failed for unknown reason"},
      {"no parameters", {}, true, "{\"disableAllAds36\":true}", "Fetch failed for unknown reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.setBehaviour(c.behaviour);
    if (c.body) server.serveText("/config", c.body);
    newLog();
    MaxAdManager& ads = launch(c.address ? server.url("/config") : "");
    EXPECT_EQ(flags(ads), startingFlags());
    EXPECT_EQ(ads._gamePlayAdTimeString, "60");
    const std::string log = newLog();
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_EQ(log.find("Remote data loaded"), std::string::npos) << log;
  }
  const RemoteConfigInfo info = RemoteConfig::info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
}

TEST_F(RemoteConfigFixture, AThrottledFetchWaitsOutItsRetryAfter) {
  serve("{}");
  server.setBehaviour({Mode::Throttle, 0, 500, 30});
  launch(server.url("/config"));
  const RemoteConfigInfo info = RemoteConfig::info();
  EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(double(info.throttledEndTimeMs - now) / 1000.0, 30.0, 5.0);
  // Until then a fetch is refused without asking the server.
  const int asked = server.requestCount();
  bool ended = false;
  RemoteConfig::fetch(0, [&](RemoteTaskStatus s) { ended = s == RemoteTaskStatus::Faulted; });
  RemoteConfig::poll();
  EXPECT_TRUE(ended);
  EXPECT_EQ(server.requestCount(), asked);
}

TEST_F(RemoteConfigFixture, DocumentsPastTheSizeLimitAreRefused) {
  serve(R"({"disableAllAds36":true})");
  launch(server.url("/config"));
  server.serveText("/config", R"({"parameters":{"pad":")" + std::string(2u << 20, 'x') + R"("}})");
  MaxAdManager& ads = launch(server.url("/config"));
  EXPECT_EQ(flags(ads), startingFlags());
  EXPECT_NE(newLog().find("too large"), std::string::npos);
}

// A server that never answers costs the frame nothing: frames keep their pace, and the fetch
// ends as a failure at its time limit.
TEST_F(RemoteConfigFixture, AServerThatNeverAnswersNeverHoldsAFrame) {
  server.setBehaviour({Mode::Hang});
  RemoteConfig::reset();
  RemoteConfig::setSettings({server.url("/config"), 0.5});
  GameObject* go = GameObject::create("MaxAdManager");
  MaxAdManager* ads = go->AddComponent<MaxAdManager>();
  go->AddComponent<RemoteConfig_Script>();
  double slowest = 0;
  for (int i = 0; i < 20; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  EXPECT_TRUE(RemoteConfig::busy());
  EXPECT_EQ(RemoteConfig::info().lastFetchStatus, LastFetchStatus::Pending);
  EXPECT_LT(slowest, 0.25);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (RemoteConfig::busy() && std::chrono::steady_clock::now() < until) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  frame();
  EXPECT_NE(newLog().find("Fetch failed for unknown reason"), std::string::npos);
  EXPECT_EQ(flags(*ads), startingFlags());
}

TEST_F(RemoteConfigFixture, RussianOrPlainChineseForcesMaxFirstUnlessTheRemoteSaysNot) {
  const std::string admobFirst =
      R"("admobRewardedPriorty":true,"mainMenuAdmobPriorty":true,"gamePlayMaxPriorty":false,)"
      R"("maxAppOpenPriorty":false,"maxTopBannerPriorty":false,"GPmaxTopBannerPriorty1":false)";
  struct Case {
    const char* lang;
    bool disabled;
    bool maxFirst;
  };
  const Case cases[] = {{"ru_RU.UTF-8", false, true}, {"ru_RU.UTF-8", true, false}, {"zh", false, true},
                        {"zh_CN.UTF-8", false, false}, {"zh_TW", false, false}, {"en_GB", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.disabled ? " disabled" : ""));
    Os::setLanguageOverride(c.lang);
    MaxAdManager& ads = twoLaunches("{" + admobFirst + R"(,"isrussianlangdisabled":)" + (c.disabled ? "true" : "false") + "}");
    EXPECT_EQ(ads.maxAppOpenPriorty, c.maxFirst);
    EXPECT_EQ(ads.maxTopBannerPriorty, c.maxFirst);
    EXPECT_EQ(ads.admobRewardedPriorty, !c.maxFirst);
    EXPECT_EQ(ads.mainMenuAdmobPriorty, !c.maxFirst);
    EXPECT_EQ(ads.gamePlayMaxPriorty, c.maxFirst);
    EXPECT_EQ(ads.GPmaxTopBannerPriorty1, c.maxFirst);
  }
}

// Only a whole number of seconds from 10 up replaces the interval; anything else keeps the
// previous one with one line.
TEST_F(RemoteConfigFixture, TheIntervalTakesOnlyWholeSecondsFromTen) {
  struct Case {
    const char* value;  // JSON
    const char* kept;
    bool line;
  };
  const Case cases[] = {{R"("45")", "45", false}, {"30", "30", false},       {R"("letters")", "60", true},
                        {R"("12.5")", "60", true}, {"12.5", "60", true},      {R"("0")", "60", true},
                        {R"("-20")", "60", true},  {R"("9")", "60", true},    {R"(" 20")", "60", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    serve(std::string(R"({"_gamePlayAdTimeString":)") + c.value + "}");
    launch(server.url("/config"));
    const int errors = Log::errorCount();
    MaxAdManager& ads = launch(server.url("/config"));
    EXPECT_EQ(ads._gamePlayAdTimeString, c.kept);
    EXPECT_EQ(Log::errorCount() - errors, c.line ? 1 : 0);
    EXPECT_EQ(MaxAdManager::adIntervalSeconds(60), std::stoi(c.kept));
  }
}

// A value that is not a boolean skips its own key: the keys after it and the language rule still
// apply.
TEST_F(RemoteConfigFixture, ABadBooleanSkipsOnlyItsKey) {
  Os::setLanguageOverride("ru");
  MaxAdManager& ads = twoLaunches(R"({"maxBigBannerPriorty":"maybe","showDirectInterAd":true,"admobRewardedPriorty":true})");
  EXPECT_FALSE(ads.maxBigBannerPriorty);  // kept its start
  EXPECT_TRUE(ads.showDirectInterAd);
  EXPECT_FALSE(ads.admobRewardedPriorty);  // the language rule ran
  EXPECT_NE(newLog().find("remote value of maxBigBannerPriorty is not a boolean"), std::string::npos);
}

// What launch 1 activates, launch 2 reads; launch 1 itself reads what was active before it.
TEST_F(RemoteConfigFixture, ValuesActivatedAtOneLaunchAreReadAtTheNext) {
  serve(R"({"showDirectInterAd":true,"showCrossPromo":true})");
  MaxAdManager& first = launch(server.url("/config"));
  EXPECT_FALSE(first.showDirectInterAd);
  EXPECT_FALSE(first.showCrossPromo);  // nothing was active: every flag read false
  PlayerPrefs::close();
  ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.sqlite").string()));
  MaxAdManager& second = launch(server.url("/config"));
  EXPECT_TRUE(second.showDirectInterAd);
  EXPECT_TRUE(second.showCrossPromo);
}

TEST_F(RemoteConfigFixture, AStoredDocumentThatDoesNotReadIsDroppedWithOneLine) {
  PlayerPrefs::SetString("remoteConfigActive", "{not json");
  serve("{}");
  MaxAdManager& ads = launch(server.url("/config"));
  EXPECT_FALSE(ads.showCrossPromo);
  EXPECT_EQ(RemoteConfig::getValue("x").defined, false);
}

TEST(RemoteValue, BooleanTexts) {
  for (const char* t : {"true", "TRUE", "1", "t", "yes", "Y", "on"}) EXPECT_EQ((RemoteValue{t, true}.boolValue()), true) << t;
  for (const char* t : {"false", "0", "f", "NO", "n", "off", ""}) EXPECT_EQ((RemoteValue{t, true}.boolValue()), false) << t;
  for (const char* t : {"maybe", "2", "truee", "{}"}) EXPECT_FALSE((RemoteValue{t, true}.boolValue().has_value())) << t;
}
