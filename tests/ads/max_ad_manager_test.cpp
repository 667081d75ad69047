/*
 * These tests drive the ad service through its public calls and judge it by what reached the
 * screen, the toast, the analytics counts and the reward callback. A test writes a settings file
 * first, because the sandbox reads it on first use, then builds a World, runs it past start-up and
 * sets priority flags before asking for an ad. MAX results come from the sandbox's counters and
 * AdMob results from the ScriptedAdmob counters, so each test can tell which side answered. Time
 * moves only through frames of 1/60 s, which makes waits, retries and closings repeatable.
 */
#include "ads/max_ad_manager.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"

using namespace flurry;
using flurry::testing::AdsFixture;
using flurry::testing::PauseProbe;
using flurry::testing::ScriptedAdmob;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Compared with the toast word for word, so it has to match the service's message exactly.
constexpr const char* kNoVideo = "No Video Available!";

// One running game with the ad service on a kept object, its own engine and sandbox.
struct World {
  // Declared first and so destroyed last. The raw pointers below point at components that live in
  // this engine, so use them only while the World exists.
  Engine engine;
  MaxAdManager* ads = nullptr;
  ScriptedAdmob* admob = nullptr;
  PauseProbe* probe = nullptr;
  // Counts rewards paid through any callback from grant(), so a double payment shows up as 2.
  int granted = 0;

  // With withAdmob false, admob stays null and the service is given no AdMob side, so tests that
  // use this must check admob before touching it. Build index 0 stands for the first scene, where
  // a return to the app shows no app-open ad.
  explicit World(int buildIndex = -1, bool withAdmob = true) {
    engine.createScene("Race", buildIndex);
    GameObject* go = GameObject::create("Ads");
    if (withAdmob) admob = go->AddComponent<ScriptedAdmob>();
    ads = go->AddComponent<MaxAdManager>();
    ads->admobManager = admob;
    probe = GameObject::create("Probe")->AddComponent<PauseProbe>();
  }
  // The fixture has a sandbox() of its own, tied to a different engine. Tests have to go through
  // w.sandbox(), or they would read counters that this World never changes.
  AdSandbox& sandbox() { return engine.system<AdSandbox>(); }
  void run(double s) { engine.runFor(s, kDt); }
  void frame() { engine.frame(kDt); }
  /// Past start-up: initialised, every first load answered (the rewarded one starts last, 6 s in).
  void boot() { run(8.5); }
  // The callback captures this World by address, so it must not run after the World is gone.
  std::function<void()> grant() {
    return [this] { ++granted; };
  }
};

enum class Shown { None, Max, Admob };
// Turns the outcome into text so that a failed table case prints which network showed instead of a
// bare number.
const char* name(Shown s) { return s == Shown::Max ? "MAX" : s == Shown::Admob ? "AdMob" : "nothing"; }

}  // namespace

class MaxAdManagerTest : public AdsFixture {
 protected:
  // The base set-up runs first because it resets the sandbox's static state; headless mode is
  // chosen after that. Headless ads close by themselves when their time is up, which most tests
  // count on. Clearing the analytics lets the exact counts start from zero.
  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    Analytics::clear();
  }
};

TEST_F(MaxAdManagerTest, StartsUpKeptAcrossLoadsAndLoadsEveryFormat) {
  writeSettings(1.0f);
  World w;
  EXPECT_EQ(MaxAdManager::Instance.get(), w.ads);
  SceneManager::registerScene("AdsNext", [](Scene&) {});
  ASSERT_TRUE(SceneManager::LoadScene("AdsNext"));
  w.frame();
  // This has to be an assertion that stops the test: if the load had destroyed the service, every
  // later use of w.ads would follow a dead pointer.
  ASSERT_EQ(MaxAdManager::Instance.get(), w.ads);
  // The 8.5 s leave room for the slowest first load: 0.1 s to initialise, 6 s until the rewarded
  // load starts and 1 s to load make about 7.1 s.
  w.boot();
  EXPECT_TRUE(w.sandbox().isInitialized());
  EXPECT_TRUE(w.ads->IsRewardReady());
  EXPECT_TRUE(w.ads->isBannerInitialize);
  EXPECT_TRUE(w.ads->IsMaxBannerLoaded);
  EXPECT_TRUE(w.ads->MrecLoaded);
  EXPECT_EQ(w.admob->rewardedRequests, 1);
  EXPECT_EQ(w.admob->interstitialRequests, 1);
  EXPECT_EQ(Analytics::count("af_inters_Api_called"), 1);
  EXPECT_EQ(Analytics::count("af_Rewarded_Api_called"), 1);
  // The first loads start at the stated moments after initialisation: interstitial 4 s, rewarded 6 s.
  const double inter = w.sandbox().loadStartTimes(AdFormat::Interstitial).at(0);
  const double rewarded = w.sandbox().loadStartTimes(AdFormat::Rewarded).at(0);
  // Each start falls on a frame boundary, so the gap may be off by a frame or so; 2.5 frames is
  // about 0.04 s.
  EXPECT_NEAR(rewarded - inter, 2.0, 2.5 * kDt);
}

TEST_F(MaxAdManagerTest, RewardedPriorityAndFallback) {
  struct Case {
    const char* name;
    bool admobFirst, disableAdmob, maxReady, admobReady, hasAdmob;
    Shown shown;
    bool toast;
  } cases[] = {
      {"MAX first, MAX ready", false, false, true, true, true, Shown::Max, false},
      {"MAX first, only AdMob ready", false, false, false, true, true, Shown::Admob, false},
      {"MAX first, none ready", false, false, false, false, true, Shown::None, true},
      {"AdMob first, both ready", true, false, true, true, true, Shown::Admob, false},
      {"AdMob first, only MAX ready", true, false, true, false, true, Shown::Max, false},
      {"AdMob first, none ready", true, false, false, false, true, Shown::None, true},
      {"AdMob off overrides AdMob first, MAX ready", true, true, true, true, true, Shown::Max, false},
      {"AdMob off, only AdMob ready: nothing, no toast", false, true, false, true, true, Shown::None, false},
      {"AdMob off, none ready", true, true, false, false, true, Shown::None, true},
      {"no AdMob side at all, MAX not ready", false, false, false, false, false, Shown::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toast::dismiss();
    // The fill rate decides MAX readiness: at 1 every load succeeds, at 0 none does. The file is
    // rewritten before each World because a sandbox reads it once, on first use.
    writeSettings(c.maxReady ? 1.0f : 0.0f);
    World w(-1, c.hasAdmob);
    w.boot();
    ASSERT_EQ(w.ads->IsRewardReady(), c.maxReady);
    // AdMob becomes ready only after start-up, just before the request, so the choice between
    // networks is made on the case's own values.
    if (w.admob) w.admob->rewardedReady = c.admobReady;
    w.ads->admobRewardedPriorty = c.admobFirst;
    w.ads->disableAdmobAds = c.disableAdmob;
    w.ads->ShowRewardedAd(w.grant());
    // Read straight after the call, before a frame runs. MAX is looked at first, so AdMob is
    // reported only when MAX showed nothing.
    Shown shown = w.sandbox().shownCount(AdFormat::Rewarded) ? Shown::Max
                  : (w.admob && w.admob->rewardedShows) ? Shown::Admob
                                                        : Shown::None;
    EXPECT_STREQ(name(shown), name(c.shown));
    EXPECT_EQ(Toast::current() == kNoVideo, c.toast);
    // Both flags change on the request itself, so they hold even in the cases where nothing was
    // shown.
    EXPECT_TRUE(w.ads->isShowingAd);
    EXPECT_FALSE(w.ads->canShowAd);
    if (c.disableAdmob) EXPECT_FALSE(w.ads->admobRewardedPriorty) << "stays off for the run";
    EXPECT_EQ(w.granted, 0) << "never paid inside the call";
    w.run(3.5);
    EXPECT_EQ(w.granted, shown == Shown::Max ? 1 : 0);
  }
}

TEST_F(MaxAdManagerTest, InterstitialPriorityAndFallback) {
  enum Place { GamePlay, MainMenu };
  struct Case {
    const char* name;
    Place place;
    // The same column means opposite things in the two places. True puts MAX first in gameplay but
    // AdMob first in the menu, so read it together with place.
    bool networkFirst;  // gamePlayMaxPriorty (MAX first) / mainMenuAdmobPriorty (AdMob first)
    // Switching AdMob off mainly changes who is asked first. With only AdMob ready, gameplay with
    // MAX first still falls back to it, while gameplay with AdMob first shows nothing.
    bool disableAdmob, maxReady, admobReady;
    Shown shown;
  } cases[] = {
      {"gameplay, MAX first, MAX ready", GamePlay, true, false, true, true, Shown::Max},
      {"gameplay, MAX first, only AdMob", GamePlay, true, false, false, true, Shown::Admob},
      {"gameplay, MAX first, AdMob off still falls back", GamePlay, true, true, false, true, Shown::Admob},
      {"gameplay, MAX first, none", GamePlay, true, false, false, false, Shown::None},
      {"gameplay, AdMob first, both", GamePlay, false, false, true, true, Shown::Admob},
      {"gameplay, AdMob first, only MAX", GamePlay, false, false, true, false, Shown::Max},
      {"gameplay, AdMob first but off", GamePlay, false, true, true, true, Shown::Max},
      {"gameplay, AdMob first but off, only AdMob", GamePlay, false, true, false, true, Shown::None},
      {"menu, AdMob first, both", MainMenu, true, false, true, true, Shown::Admob},
      {"menu, AdMob first, only MAX", MainMenu, true, false, true, false, Shown::Max},
      {"menu, AdMob first, none", MainMenu, true, false, false, false, Shown::None},
      {"menu, AdMob off turns MAX first", MainMenu, true, true, true, true, Shown::Max},
      {"menu, AdMob off, only AdMob still falls back", MainMenu, true, true, false, true, Shown::Admob},
      {"menu, MAX first, only AdMob", MainMenu, false, false, false, true, Shown::Admob},
      {"menu, MAX first, both", MainMenu, false, false, true, true, Shown::Max},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSettings(c.maxReady ? 1.0f : 0.0f);
    World w;
    w.boot();
    ASSERT_EQ(w.sandbox().isAdReady(AdFormat::Interstitial, w.sandbox().settings().maxUnits.at("interstitial")), c.maxReady);
    w.admob->interstitialReady = c.admobReady;
    w.ads->disableAdmobAds = c.disableAdmob;
    if (c.place == GamePlay) {
      w.ads->gamePlayMaxPriorty = c.networkFirst;
      w.ads->ShowGamePlayInterstitial();
    } else {
      w.ads->mainMenuAdmobPriorty = c.networkFirst;
      w.ads->ShowMainMenuInterstitial();
      if (c.disableAdmob) EXPECT_FALSE(w.ads->mainMenuAdmobPriorty) << "stays off for the run";
    }
    // The same order as in the rewarded test: a MAX show hides an AdMob one, so the result names a
    // single network.
    Shown shown = w.sandbox().shownCount(AdFormat::Interstitial) ? Shown::Max
                  : w.admob->interstitialShows                   ? Shown::Admob
                                                                 : Shown::None;
    EXPECT_STREQ(name(shown), name(c.shown));
    EXPECT_TRUE(w.ads->isShowingAd);
  }
}

TEST_F(MaxAdManagerTest, InterstitialsStopWithoutNetworkOrWithAdsDisabled) {
  for (bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "ads disabled");
    writeSettings(1.0f);
    World w;
    // Start-up runs while online and enabled, so both networks hold a ready ad and only the
    // condition under test can stop them.
    w.boot();
    w.admob->interstitialReady = true;
    AdSandbox::setOffline(offline);
    // Exactly one of the two conditions is on in each pass, so neither can cover for the other.
    w.ads->disableAllAds36 = !offline;
    // Cleared by hand so that the check below proves the refused calls return before marking an ad
    // as showing.
    w.ads->isShowingAd = false;
    w.ads->ShowGamePlayInterstitial();
    w.ads->ShowMainMenuInterstitial();
    EXPECT_EQ(w.sandbox().shownCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(w.admob->interstitialShows, 0);
    EXPECT_FALSE(w.ads->isShowingAd);
    // The offline switch is static and would otherwise carry over into the next pass.
    AdSandbox::setOffline(false);
  }
}

TEST_F(MaxAdManagerTest, FailedLoadsRetryWithDoublingWaitsUpTo64s) {
  writeSettings(0.0f, 1.0f);
  World w;
  // The wait is 2 to the power of the failure count, capped at 64: failure 1 gives 2 s, failure 5
  // gives 32 s, failure 6 and later give 64 s.
  const std::vector<double> waits = {2, 4, 8, 16, 32, 64, 64, 64};
  // Loads start, fail 1 s later, and the next one starts after the wait.
  w.run(10 + 1 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 10);
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(adFormatName(f));
    const auto& starts = w.sandbox().loadStartTimes(f);
    // Eight waits lie between nine starts, hence the extra one. The ninth rewarded start comes
    // near 268 s (6.1 s, eight loads of 1 s, 254 s of waits), inside the 275 s run.
    ASSERT_GE(starts.size(), waits.size() + 1);
    for (size_t i = 0; i < waits.size(); ++i)
      EXPECT_NEAR(starts[i + 1] - starts[i] - 1.0, waits[i], 2.5 * kDt) << "after failure " << i + 1;
  }
  // The count goes on rising after the wait has reached its cap.
  EXPECT_GE(w.ads->interstitialRetryAttempt, 8);
  // One filled load starts the count again.
  AdSandbox::setFillOverride(1.0f);
  // Long enough for the worst case, a full 64 s wait just begun plus a 1 s load.
  w.run(66);
  EXPECT_EQ(w.ads->interstitialRetryAttempt, 0);
  EXPECT_EQ(w.ads->rewardedRetryAttempt, 0);
  EXPECT_TRUE(w.ads->IsRewardReady());
}

// The ten seconds are added when 10 or fewer are left, so 10 becomes 20 but 11 stays 11. With no
// fill and AdMob not ready no video plays, which shows that the request alone moves the timer.
TEST_F(MaxAdManagerTest, RewardedRequestGivesALowAdTimerTenMoreSeconds) {
  writeSettings(0.0f);
  World w;
  w.frame();
  w.ads->ShowRewardedAd(w.grant());  // no timer running: nothing to touch
  struct Case {
    int before, after;
  } cases[] = {{7, 17}, {10, 20}, {11, 11}, {0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    int left = c.before;
    // The hook hands out the address of a local that dies with this pass, so it has to be replaced
    // before the next request, as the next pass or the line after the loop does.
    MaxAdManager::gamePlayAdTimeLeft = [&left] { return &left; };
    w.ads->ShowRewardedAd(w.grant());
    EXPECT_EQ(left, c.after);
  }
  // A hook may be set while no timer exists. It then returns null, and the request must cope with
  // that.
  MaxAdManager::gamePlayAdTimeLeft = [] { return static_cast<int*>(nullptr); };
  w.ads->ShowRewardedAd(w.grant());
}

TEST_F(MaxAdManagerTest, ReturningSoonAfterAnAdShowsNoAppOpen) {
  writeSettings(1.0f, 1.0f, 3.0f, 2.0f);
  World w;
  w.ads->disableAppOpenForground = false;
  w.ads->maxAppOpenPriorty = true;
  w.boot();
  // Proves an app-open ad is loaded, so the zero counts below come from the service holding back
  // and not from a lack of ads.
  ASSERT_TRUE(w.sandbox().isAdReady(AdFormat::AppOpen, w.sandbox().settings().maxUnits.at("appOpen")));
  w.ads->ShowGamePlayInterstitial();
  w.run(2.2);  // the interstitial closes itself; its own return shows nothing
  ASSERT_FALSE(w.sandbox().showingFullScreen());
  EXPECT_EQ(w.probe->resumed, 1);
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::AppOpen), 0);
  w.run(3.0);  // within 5 s of the close
  // The interstitial closed at about 2 s and the clock is now at about 5.2 s, so this return comes
  // roughly 3.2 s after the close.
  w.engine.sendApplicationPause(true);
  w.engine.sendApplicationPause(false);
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::AppOpen), 0);
  w.run(8.0);  // long enough for every reset to have run
  ASSERT_FALSE(w.ads->isShowingAd);
  // The counterpart to the zeros above: once the flag has been cleared, the same kind of return
  // does show the ad.
  w.engine.sendApplicationPause(false);
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::AppOpen), 1);
  w.run(2.5);  // the app-open ad's own return shows no second one
  EXPECT_FALSE(w.sandbox().showingFullScreen());
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::AppOpen), 1);
}

// The first interstitial runs from 0 to 8 s and its reset falls due at 10 s. The second runs from
// 9 to 17 s, so that reset lands in the middle of it. Were it to clear the showing flag then, the
// return at 17 s would bring up an app-open ad.
TEST_F(MaxAdManagerTest, AResetComingDueDuringTheNextAdDoesNotLetAnAppOpenFollowIt) {
  writeSettings(1.0f, 1.0f, 3.0f, 8.0f);
  World w;
  w.ads->disableAppOpenForground = false;
  w.ads->maxAppOpenPriorty = true;
  w.boot();
  w.ads->ShowGamePlayInterstitial();  // its display schedules a reset that ends 10 s later
  w.run(9.0);
  ASSERT_FALSE(w.sandbox().showingFullScreen());
  w.ads->ShowGamePlayInterstitial();  // on screen while that reset comes due
  w.run(8.5);
  ASSERT_FALSE(w.sandbox().showingFullScreen());
  // Confirms that the second interstitial really opened; without it the check below would prove
  // nothing about the overlap.
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::Interstitial), 2);
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::AppOpen), 0);
}

TEST_F(MaxAdManagerTest, ReturnShowsNoAppOpenOnTheFirstSceneOrWhenSwitchedOff) {
  struct Case {
    const char* name;
    int buildIndex;
    bool foregroundOff, allOff;
  } cases[] = {{"first scene", 0, false, false}, {"switched off", 2, true, false}, {"all ads off", 2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSettings(1.0f);
    World w(c.buildIndex);
    w.ads->maxAppOpenPriorty = true;
    w.boot();
    w.ads->disableAppOpenForground = c.foregroundOff;
    w.ads->disableAllAds36 = c.allOff;
    // Cleared so that a recent ad cannot be the reason nothing shows; only the case's own
    // condition is left.
    w.ads->isShowingAd = false;
    w.engine.sendApplicationPause(false);
    w.frame();
    EXPECT_EQ(w.sandbox().shownCount(AdFormat::AppOpen), 0);
  }
}

TEST_F(MaxAdManagerTest, ClosingARewardedVideoEarlyPaysNothing) {
  // Out of headless mode a full-screen ad waits for its close button, so the test decides when the
  // video ends.
  AdSandbox::setHeadless(false);
  writeSettings(1.0f, 1.0f, 3.0f);
  World w;
  w.boot();
  w.ads->ShowRewardedAd(w.grant());
  w.run(1.0);
  ASSERT_TRUE(w.sandbox().showingFullScreen());
  // Clicked 1 s into a 3 s video, before the reward has been earned.
  w.sandbox().closeButton()->click();
  w.run(0.5);
  EXPECT_FALSE(w.sandbox().showingFullScreen());
  EXPECT_EQ(w.granted, 0);
  w.run(1.5);  // the next video loads
  w.ads->ShowRewardedAd(w.grant());
  // Past the 3 s length, so the reward is earned, yet the video stays up until the click below.
  w.run(3.2);
  EXPECT_EQ(w.granted, 0) << "paid when the video closes";
  w.sandbox().closeButton()->click();
  w.frame();
  EXPECT_EQ(w.granted, 1);
}

TEST_F(MaxAdManagerTest, AVideoThatFailsToShowTellsThePlayerAndPaysNothing) {
  writeSettings(1.0f, 1.0f, 3.0f, 2.0f);
  World w;
  w.boot();
  w.ads->ShowGamePlayInterstitial();  // has the screen, so the video cannot open
  w.ads->ShowRewardedAd(w.grant());
  EXPECT_NE(Toast::current(), kNoVideo) << "it looked ready when asked";
  // The failure to show is reported on a later frame and not inside the call, so the toast appears
  // only now.
  w.frame();
  EXPECT_EQ(Toast::current(), kNoVideo);
  w.run(10);
  EXPECT_EQ(w.granted, 0);
  EXPECT_TRUE(w.ads->IsRewardReady()) << "still loaded for the next offer";
}

TEST_F(MaxAdManagerTest, NoFillMeansEveryOfferSaysNoVideoAndGrantsNothing) {
  writeSettings(0.0f);
  World w;
  w.boot();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Removes the previous offer's toast, so each pass proves that its own offer raised the
    // message.
    Toast::dismiss();
    w.ads->ShowRewardedAd(w.grant());
    EXPECT_EQ(Toast::current(), kNoVideo);
    w.run(20);
  }
  EXPECT_EQ(w.granted, 0);
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::Rewarded), 0);
}

TEST_F(MaxAdManagerTest, FullFillPlaysTheVideoAndGrantsOnce) {
  writeSettings(1.0f, 1.0f, 3.0f);
  World w;
  w.boot();
  w.ads->ShowRewardedAd(w.grant());
  w.frame();
  ASSERT_TRUE(w.sandbox().showingFullScreen());
  EXPECT_EQ(w.sandbox().showingFormat(), AdFormat::Rewarded);
  EXPECT_EQ(w.probe->paused, 1);
  w.run(3.2);
  EXPECT_EQ(w.probe->resumed, 1);
  EXPECT_EQ(w.granted, 1);
  EXPECT_NE(Toast::current(), kNoVideo);
  // Long enough to catch a late second payment, and for the next video to load.
  w.run(30);
  EXPECT_EQ(w.granted, 1);
  // A reward that asks for the next video at once finds none loaded yet, and nothing breaks.
  w.ads->ShowRewardedAd([&w] {
    ++w.granted;
    w.ads->ShowRewardedAd(w.grant());
  });
  w.run(3.2);
  // One from the first video and one from this callback. The nested offer has nothing to play, so
  // its own grant is never paid, which would have made it 3.
  EXPECT_EQ(w.granted, 2);
  EXPECT_EQ(Toast::current(), kNoVideo);
}

TEST_F(MaxAdManagerTest, RewardPathsBeforeAnyOfferDoNothing) {
  writeSettings(1.0f, 1.0f, 3.0f);
  const std::string logFile = (dir / "flurry.log").string();
  ASSERT_TRUE(Log::setFile(logFile));
  World w;
  w.boot();
  // Raises the AdMob completion event with no offer made, so there is no callback to pay and the
  // service only logs that.
  AdmobManager::OnRewardedAdCompletedEvent.invoke();
  EXPECT_EQ(Log::last(LogLevel::Info), "admob Reward null");
  // A rewarded video nobody asked for through the service, watched to the end.
  w.sandbox().showAd(AdFormat::Rewarded, w.sandbox().settings().maxUnits.at("rewarded"));
  w.run(3.5);
  EXPECT_FALSE(w.sandbox().showingFullScreen());
  // The whole file is searched because later messages may have replaced the last one by now.
  EXPECT_NE(readFile(logFile).find("max Reward null"), std::string::npos);
  EXPECT_EQ(w.granted, 0);
}

TEST_F(MaxAdManagerTest, DisabledAdsShowNothingButRewardedVideos) {
  writeSettings(1.0f);
  World w;
  // These flags put MAX first, so with ads enabled the calls below would reach the sandbox, whose
  // counters and views are checked.
  w.ads->maxAppOpenPriorty = true;
  w.ads->maxBigBannerPriorty = true;
  w.ads->GPmaxTopBannerPriorty1 = true;
  w.boot();
  w.ads->disableAllAds36 = true;
  w.ads->ShowGamePlayInterstitial();
  w.ads->ShowMainMenuInterstitial();
  w.ads->ShowAppOpen();
  w.ads->InvokeBanner();
  w.ads->ShowBanner();
  w.ads->GPInvokeBanner();
  w.ads->Showcollasbanner();
  w.ads->ShowMRec();
  w.ads->ShowStarterMrec();
  w.run(0.5);
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::Interstitial) + w.sandbox().shownCount(AdFormat::AppOpen), 0);
  EXPECT_FALSE(w.sandbox().adViewVisible(AdFormat::Banner));
  EXPECT_FALSE(w.sandbox().adViewVisible(AdFormat::MRec));
  EXPECT_EQ(w.admob->collapsibleShows + w.admob->bigBannerShows, 0);
  w.ads->showCollapsible();  // the one call without the check
  EXPECT_EQ(w.admob->collapsibleShows, 1);
  // The removal of ads does not cover rewarded videos, which the player asks for, so this one
  // still plays.
  w.ads->ShowRewardedAd(w.grant());
  EXPECT_EQ(w.sandbox().shownCount(AdFormat::Rewarded), 1);
}

TEST_F(MaxAdManagerTest, MrecHidesTheBannerEvenWhenBannersAreOff) {
  writeSettings(1.0f);
  World w;
  w.boot();
  w.ads->ShowBanner();
  w.frame();
  ASSERT_TRUE(w.sandbox().adViewVisible(AdFormat::Banner));
  w.ads->disableAllBanners = true;
  w.ads->ShowMRec();
  w.frame();
  // The banner goes away although no MREC takes its place: hiding it does not depend on whether
  // banners are allowed.
  EXPECT_FALSE(w.sandbox().adViewVisible(AdFormat::Banner));
  EXPECT_FALSE(w.sandbox().adViewVisible(AdFormat::MRec));
  // With banners on and MAX first for the MREC, the MAX MREC shows.
  w.ads->disableAllBanners = false;
  w.ads->maxBigBannerPriorty = true;
  w.ads->ShowMRec();
  w.frame();
  EXPECT_TRUE(w.sandbox().adViewVisible(AdFormat::MRec));
}

TEST_F(MaxAdManagerTest, TheSdkKeyAndAdUnitsNeverReachTheLog) {
  // Half the loads fill, so messages about both loaded and failed ads can turn up during the run.
  writeSettings(0.5f);
  const std::string logFile = (dir / "flurry.log").string();
  ASSERT_TRUE(Log::setFile(logFile));
  World w;
  const AdSettings& s = w.sandbox().settings();
  // Makes sure the key being searched for is the one in use; otherwise its absence from the log
  // would mean nothing.
  ASSERT_EQ(s.sdkKey, kKey);
  // Looks at the newest line of two levels after each frame, which points to the moment of a leak.
  // The search of the whole file at the end catches lines that were replaced within a frame.
  auto check = [&] {
    for (LogLevel level : {LogLevel::Info, LogLevel::Error}) {
      const std::string line = Log::last(level);
      ASSERT_EQ(line.find(kKey), std::string::npos) << line;
      for (auto& [f, id] : s.maxUnits) ASSERT_EQ(line.find(id), std::string::npos) << line;
    }
  };
  w.ads->maxAppOpenPriorty = true;
  w.ads->disableAppOpenForground = false;
  for (int i = 0; i < 60 * 40; ++i) {
    w.frame();
    check();
    // Every 300 frames is every 5 s, so the 40 s run makes eight rounds of requests.
    if (i % 300 == 299) {
      w.ads->ShowRewardedAd(w.grant());
      w.ads->ShowGamePlayInterstitial();
      w.ads->ShowMRec();
      w.ads->GPInvokeBanner();
      w.engine.sendApplicationPause(false);
    }
  }
  // An id that is not among the configured units takes the sandbox down a path that normal play
  // does not reach.
  w.sandbox().loadAd(AdFormat::Rewarded, "not-a-unit");
  w.sandbox().initialize("", [] {});
  w.frame();
  check();
  const std::string text = readFile(logFile);
  // Shows that the file really received the service's messages, since the searches below would
  // also pass on an empty log.
  EXPECT_NE(text.find("MAX SDK Initialized"), std::string::npos);
  EXPECT_EQ(text.find(kKey), std::string::npos);
  for (auto& [f, id] : s.maxUnits) EXPECT_EQ(text.find(id), std::string::npos) << f;
}

// The text must be a whole number from start to end: "30s", "12.5" and " 30" all give the default.
// Values under 10 are not raised to 10, so "9" gives 45, and neither is a number too large for an
// int cut down to fit.
TEST_F(MaxAdManagerTest, TheAdIntervalIsWholeSecondsFromTenUpElseTheReadersDefault) {
  EXPECT_EQ(MaxAdManager::adIntervalSeconds(45), 45) << "no ad service";
  writeSettings(0.0f);
  World w;
  w.frame();
  struct Case {
    const char* text;
    int want;
  } cases[] = {{"60", 60}, {"10", 10}, {"20", 20}, {"9", 45}, {"0", 45}, {"-30", 45}, {"12.5", 45},
               {"30s", 45}, {"", 45}, {"abc", 45}, {"99999999999", 45}, {" 30", 45}};
  for (const Case& c : cases) {
    w.ads->_gamePlayAdTimeString = c.text;
    EXPECT_EQ(MaxAdManager::adIntervalSeconds(45), c.want) << '"' << c.text << '"';
  }
}
