/*
 * Runs the ad sandbox on simulated frames and checks which answers it gives, when, and in what
 * order. The tests of loading and showing write a settings file first, then set a format's
 * handlers, initialise, load and show, stepping the engine in between because answers come in
 * frames and not inside the calls. The words a Recorder gathers let a whole exchange be compared
 * as one list, so a missing, extra or misplaced callback fails alike. The other tests cover
 * reading, defaulting and overriding the settings.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../ads/ads_fixture.h"

using namespace flurry;
using flurry::testing::AdsFixture;
using flurry::testing::PauseProbe;

namespace {

// Every event of one format, in the order it came, as short words.
struct Recorder {
  std::vector<std::string> events;
  double lastRevenue = 0;
  // The handlers keep a pointer to this recorder, so it must stay at the same address for as long
  // as frames may call them. Failures carry their code in the word: a load without fill becomes
  // "failed:NoFill".
  AdHandlers handlers() {
    AdHandlers h;
    h.onLoaded = [this](const std::string&, const AdInfo&) { events.push_back("loaded"); };
    h.onLoadFailed = [this](const std::string&, const AdError& e) { events.push_back(std::string("failed:") + adErrorCodeName(e.code)); };
    h.onDisplayed = [this](const std::string&, const AdInfo&) { events.push_back("displayed"); };
    h.onDisplayFailed = [this](const std::string&, const AdError& e, const AdInfo&) {
      events.push_back(std::string("displayFailed:") + adErrorCodeName(e.code));
    };
    h.onHidden = [this](const std::string&, const AdInfo&) { events.push_back("hidden"); };
    h.onClicked = [this](const std::string&, const AdInfo&) { events.push_back("clicked"); };
    h.onRevenuePaid = [this](const std::string&, const AdInfo& i) {
      events.push_back("revenue");
      lastRevenue = i.revenue;
    };
    h.onRewardReceived = [this](const std::string&, const AdReward&, const AdInfo&) { events.push_back("reward"); };
    return h;
  }
};

}  // namespace

class AdSandboxTest : public AdsFixture {
 protected:
  // at() throws for a format that has no unit, so a gap in the settings stops the test here
  // instead of sending an empty id on.
  std::string unit(AdFormat f) { return sandbox().settings().maxUnits.at(adFormatKey(f)); }
  // Waits 0.2 s of frames for the callback, which writes to a local by reference and so has to
  // arrive before this returns. A failed assertion leaves this helper only, not the test that
  // called it.
  void initialise() {
    bool done = false;
    sandbox().initialize(sandbox().settings().sdkKey, [&] { done = true; });
    run(0.2);
    ASSERT_TRUE(done);
  }
};

TEST_F(AdSandboxTest, MissingSettingsFileIsWrittenWithDefaultsAndReadBack) {
  AdSandbox::setSettingsPath(settingsFile());
  ASSERT_FALSE(std::filesystem::exists(settingsFile()));
  // Asking for the settings is what creates the file: it was absent one line earlier and must
  // exist one line later.
  const AdSettings first = sandbox().settings();
  ASSERT_TRUE(std::filesystem::exists(settingsFile()));
  // With exceptions turned off, broken JSON gives a discarded value, which then fails the
  // is_object check.
  auto j = nlohmann::json::parse(readFile(settingsFile()), nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["sdkKey"].get<std::string>().size(), 86u);
  EXPECT_DOUBLE_EQ(j["fillRate"].get<double>(), 0.9);
  for (const char* f : {"interstitial", "rewarded", "banner", "mrec", "appOpen"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(j["max"][f].get<std::string>().size(), 16u);
    EXPECT_FALSE(j["admob"][f].get<std::string>().empty());
  }
  // The next run reads the same identifiers back.
  const AdSettings again = AdSandbox::loadSettings(settingsFile());
  // Identifiers made afresh on each load would still have the right lengths; only this comparison
  // shows that they came from the file.
  EXPECT_EQ(again.sdkKey, first.sdkKey);
  EXPECT_EQ(again.maxUnits, first.maxUnits);
  EXPECT_FLOAT_EQ(again.fillRate, 0.9f);
}

// An empty file counts as malformed, unlike a missing one: it is reported and left empty, not
// filled with defaults.
TEST_F(AdSandboxTest, MalformedSettingsGiveOneLogLineAndDefaults) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"not json", "{\"sdkKey\": \"abc\", "},
      {"not an object", "[1, 2, 3]"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    { std::ofstream(settingsFile()) << c.text; }
    // The text is already on disk, as the temporary stream closed at the end of its statement.
    // Errors are counted as a difference so that earlier ones don't matter.
    const int errors = Log::errorCount();
    AdSettings s = AdSandbox::loadSettings(settingsFile());
    EXPECT_EQ(Log::errorCount(), errors + 1);
    EXPECT_NE(Log::last(LogLevel::Error).find(settingsFile()), std::string::npos);
    EXPECT_FLOAT_EQ(s.fillRate, 0.9f);
    EXPECT_EQ(s.sdkKey.size(), 86u);
    EXPECT_EQ(s.maxUnits.size(), 5u);
    EXPECT_EQ(readFile(settingsFile()), c.text);  // left for the developer to fix
  }
}

// Three fields are bad in different ways: fillRate 7 is out of range, loadSeconds is text and
// max.banner is a number. Each falls back by itself, while the good sdkKey beside them is kept.
TEST_F(AdSandboxTest, BadFieldsAreNamedOnceAndDefaultedWithoutShowingValues) {
  { std::ofstream(settingsFile()) << "{\"sdkKey\":\"" << kKey << "\",\"fillRate\":7,\"loadSeconds\":\"slow\",\"max\":{\"banner\":5}}"; }
  const int errors = Log::errorCount();
  AdSettings s = AdSandbox::loadSettings(settingsFile());
  // Three bad fields still add one line, which has to name them all, a nested one by its dotted
  // path.
  EXPECT_EQ(Log::errorCount(), errors + 1);
  const std::string line = Log::last(LogLevel::Error);
  for (const char* field : {"fillRate", "loadSeconds", "max.banner"}) EXPECT_NE(line.find(field), std::string::npos) << field;
  // The key is valid and sits in the same file, yet it must not leak into the log.
  EXPECT_EQ(line.find(kKey), std::string::npos);
  EXPECT_EQ(s.sdkKey, kKey);
  EXPECT_FLOAT_EQ(s.fillRate, 0.9f);
  EXPECT_FLOAT_EQ(s.loadSeconds, 2.0f);
  EXPECT_EQ(s.maxUnits.at("banner").size(), 16u);
}

TEST_F(AdSandboxTest, LoadsAnswerAfterTheirDelayByFill) {
  struct Case {
    float fill;
    bool offline;
    const char* expected;
  } cases[] = {{1.0f, false, "loaded"}, {0.0f, false, "failed:NoFill"}, {1.0f, true, "failed:NoNetwork"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Engine local;
    local.createScene("L");
    // Written before this engine's sandbox is first fetched, so that the case runs with its own
    // fill and a load delay of 1 s.
    writeSettings(c.fill, 1.0f);
    AdSandbox& s = local.system<AdSandbox>();
    AdSandbox::setOffline(c.offline);
    Recorder r;
    s.setHandlers(AdFormat::Interstitial, r.handlers());
    s.initialize(kKey, [] {});
    local.runFor(0.2);
    const std::string u = s.settings().maxUnits.at("interstitial");
    s.loadAd(AdFormat::Interstitial, u);
    s.loadAd(AdFormat::Interstitial, u);  // a second ask while loading is ignored
    // The two runs straddle the delay: nothing at 0.95 s, the answer by 1.05 s.
    local.runFor(0.95);
    EXPECT_TRUE(r.events.empty());
    local.runFor(0.1);
    // One entry for two loadAd calls also proves that the second ask was dropped, not queued.
    EXPECT_EQ(r.events, std::vector<std::string>{c.expected});
    EXPECT_EQ(s.isAdReady(AdFormat::Interstitial, u), std::string(c.expected) == "loaded");
    // The switch is static and would outlive `local`, so each case puts it back.
    AdSandbox::setOffline(false);
  }
}

TEST_F(AdSandboxTest, RefusesBeforeInitialisationAndUnknownUnits) {
  writeSettings(1.0f);
  Recorder r;
  sandbox().setHandlers(AdFormat::Rewarded, r.handlers());
  sandbox().loadAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
  EXPECT_TRUE(r.events.empty()) << "answers come from the frame loop";
  // This frame delivers the first refusal while the sandbox is still uninitialised.
  frame();
  initialise();
  sandbox().loadAd(AdFormat::Rewarded, "ffffffffffffffff");
  // The id is right but its only load was refused earlier, so there is nothing to show and the
  // answer is NotReady.
  sandbox().showAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
  frame();
  EXPECT_EQ(r.events, (std::vector<std::string>{"failed:NotInitialized", "failed:InvalidAdUnit", "displayFailed:NotReady"}));
}

TEST_F(AdSandboxTest, FillDrawsFollowTheSeed) {
  // Plays 32 loads on an engine of its own and returns one character for each answer: '1' filled,
  // '0' not.
  auto outcomes = [&](std::uint64_t seed) {
    // Seeded before the engine exists, so that whatever it draws from the start follows the seed.
    Random::seed(seed);
    Engine local;
    local.createScene("L");
    writeSettings(0.5f, 0.0f);
    AdSandbox& s = local.system<AdSandbox>();
    std::string seq;
    AdHandlers h;
    h.onLoaded = [&](const std::string&, const AdInfo&) { seq += '1'; };
    h.onLoadFailed = [&](const std::string&, const AdError&) { seq += '0'; };
    s.setHandlers(AdFormat::Interstitial, h);
    s.initialize(kKey, [] {});
    local.runFor(0.2);
    const std::string u = s.settings().maxUnits.at("interstitial");
    for (int i = 0; i < 32; ++i) {
      // A filled ad is shown and closed at once to use it up, so the load below makes a new draw.
      // The comma keeps both calls under the if.
      if (s.isAdReady(AdFormat::Interstitial, u)) s.showAd(AdFormat::Interstitial, u), s.closeShowingAd();
      s.loadAd(AdFormat::Interstitial, u);
      local.frame(kDt);
      local.frame(kDt);
    }
    return seq;
  };
  const std::string a = outcomes(42), b = outcomes(42), c = outcomes(43);
  // 32 characters for 32 loads: every load was answered exactly once, within its two frames.
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

TEST_F(AdSandboxTest, HeadlessRewardedPlaysOverTheGameAndClosesItselfPaid) {
  writeSettings(1.0f, 1.0f, 3.0f);
  AdSandbox::setHeadless(true);
  auto* probe = GameObject::create("Probe")->AddComponent<PauseProbe>();
  Recorder r;
  sandbox().setHandlers(AdFormat::Rewarded, r.handlers());
  initialise();
  sandbox().loadAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
  // Just past the 1 s load delay, so the ad is ready to show.
  run(1.1);
  sandbox().showAd(AdFormat::Rewarded, unit(AdFormat::Rewarded), "test");
  EXPECT_EQ(r.events, std::vector<std::string>{"loaded"}) << "nothing answers inside the call";
  frame();
  EXPECT_EQ(probe->paused, 1);
  EXPECT_TRUE(sandbox().showingFullScreen());
  ASSERT_NE(sandbox().overlay(), nullptr);
  EXPECT_TRUE(sandbox().overlay()->activeInHierarchy());
  EXPECT_GT(r.lastRevenue, 0.0);
  EXPECT_NE(sandbox().countdownLabel()->text.find("3 s"), std::string::npos);
  // The overlay covers the whole screen, over everything but the toast.
  const auto& quads = e.system<UiSystem>().drawList().quads;
  ASSERT_FALSE(quads.empty());
  EXPECT_NEAR(quads[0].rect.w, 1080, 1);
  EXPECT_NEAR(quads[0].rect.h, 1920, 1);
  // With the frame above this comes to a little over 2.9 s of the ad's 3 s, so it must still be
  // up; the 0.2 s after it crosses the end.
  run(2.9);
  EXPECT_TRUE(sandbox().showingFullScreen());
  run(0.2);
  EXPECT_FALSE(sandbox().showingFullScreen());
  EXPECT_FALSE(sandbox().overlay()->activeInHierarchy());
  EXPECT_EQ(probe->resumed, 1);
  // The reward comes before "hidden", so a game that resumes on hiding already has it.
  EXPECT_EQ(r.events, (std::vector<std::string>{"loaded", "displayed", "revenue", "reward", "hidden"}));
  EXPECT_FALSE(sandbox().isAdReady(AdFormat::Rewarded, unit(AdFormat::Rewarded))) << "a shown ad is used up";
}

TEST_F(AdSandboxTest, WindowedAdsWaitForTheCloseButtonAndAnEarlyCloseEarnsNothing) {
  writeSettings(1.0f, 0.5f, 3.0f, 2.0f);
  // Separate recorders keep the two formats' answers apart, although one refuses because of the
  // other.
  Recorder rewarded, inter;
  sandbox().setHandlers(AdFormat::Rewarded, rewarded.handlers());
  sandbox().setHandlers(AdFormat::Interstitial, inter.handlers());
  initialise();
  sandbox().loadAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
  sandbox().loadAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));
  run(0.6);
  sandbox().showAd(AdFormat::Rewarded, unit(AdFormat::Rewarded));
  sandbox().showAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));  // one at a time
  // Only 1 s of the rewarded ad's 3 s, so closing it now must leave "reward" out of the list.
  run(1.0);
  ASSERT_NE(sandbox().closeButton(), nullptr);
  EXPECT_TRUE(sandbox().closeButton()->click());
  // The click only asks for the close; the events are read after a frame has passed.
  frame();
  EXPECT_EQ(rewarded.events, (std::vector<std::string>{"loaded", "displayed", "revenue", "hidden"}));
  // The refused show did not use up the interstitial, which is why it can be shown below without
  // another load.
  EXPECT_EQ(inter.events, (std::vector<std::string>{"loaded", "displayFailed:AlreadyShowing"}));
  // An interstitial stays past its length until the player closes it.
  sandbox().showAd(AdFormat::Interstitial, unit(AdFormat::Interstitial));
  run(5.0);
  EXPECT_TRUE(sandbox().showingFullScreen());
  EXPECT_EQ(sandbox().countdownLabel()->text, "Tap X to close");
  sandbox().closeButton()->click();
  frame();
  EXPECT_FALSE(sandbox().showingFullScreen());
  EXPECT_EQ(inter.events.back(), "hidden");
}

TEST_F(AdSandboxTest, BannerAndMrecAreStripsWhereTheySit) {
  writeSettings(1.0f, 0.5f);
  Recorder banner, mrec;
  sandbox().setHandlers(AdFormat::Banner, banner.handlers());
  sandbox().setHandlers(AdFormat::MRec, mrec.handlers());
  initialise();
  sandbox().createAdView(AdFormat::Banner, unit(AdFormat::Banner), AdViewPosition::BottomCenter);
  sandbox().createAdView(AdFormat::MRec, unit(AdFormat::MRec), AdViewPosition::TopCenter);
  // Shown before it has loaded: the wish is remembered, and the strip appears once the load is in,
  // with no loadAd or second show call.
  sandbox().showAdView(AdFormat::Banner, unit(AdFormat::Banner));
  sandbox().showAdView(AdFormat::MRec, unit(AdFormat::MRec));
  EXPECT_FALSE(sandbox().adViewVisible(AdFormat::Banner)) << "nothing to show before it loads";
  run(0.6);
  ASSERT_TRUE(sandbox().adViewVisible(AdFormat::Banner));
  ASSERT_TRUE(sandbox().adViewVisible(AdFormat::MRec));
  frame();
  // Measures the view's first child, the strip itself, not the root object that is switched on and
  // off.
  auto rectOf = [](GameObject* root) { return root->transform()->child(0)->gameObject()->GetComponent<RectTransform>()->screenRect(); };
  UiRect b = rectOf(sandbox().adViewObject(AdFormat::Banner));
  UiRect m = rectOf(sandbox().adViewObject(AdFormat::MRec));
  EXPECT_NEAR(b.w, 1080, 1);
  // y grows downwards on a screen 1080 by 1920, so the banner's lower edge lies at 1920 and the
  // MRec's top at 0, centred on 540.
  EXPECT_NEAR(b.y + b.h, 1920, 1);
  EXPECT_NEAR(m.y, 0, 1);
  EXPECT_NEAR(m.x + m.w / 2, 540, 1);
  // Hiding and showing again must not count as a second impression.
  sandbox().hideAdView(AdFormat::Banner, unit(AdFormat::Banner));
  sandbox().showAdView(AdFormat::Banner, unit(AdFormat::Banner));
  frame();
  EXPECT_EQ(banner.events, (std::vector<std::string>{"loaded", "revenue"})) << "one impression per load";
  sandbox().hideAdView(AdFormat::Banner, unit(AdFormat::Banner));
  frame();
  EXPECT_FALSE(sandbox().adViewObject(AdFormat::Banner)->activeSelf());
  EXPECT_TRUE(sandbox().adViewObject(AdFormat::MRec)->activeSelf());
}

TEST_F(AdSandboxTest, FillOverrideWinsAndIsClampedWithALogLine) {
  writeSettings(0.0f);
  EXPECT_FLOAT_EQ(sandbox().fillRate(), 0.0f);
  AdSandbox::setFillOverride(1.0f);
  EXPECT_FLOAT_EQ(sandbox().fillRate(), 1.0f);
  const int errors = Log::errorCount();
  // 3.0 is above the range and is cut to 1.0, at the cost of one error line.
  AdSandbox::setFillOverride(3.0f);
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_FLOAT_EQ(sandbox().fillRate(), 1.0f);
  // Without an override the file's own 0.0 counts again.
  AdSandbox::setFillOverride(std::nullopt);
  EXPECT_FLOAT_EQ(sandbox().fillRate(), 0.0f);
}
