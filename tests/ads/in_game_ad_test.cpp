// The gameplay ad timer in the real race scene, with the ad service made first as at start-up.
#include "ads/in_game_ad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ads/admob_manager.h"
#include "ads/max_ad_manager.h"
#include "flow/game_play_manager.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/snow_trail.h"
#include "race/player_controller.h"
#include "race/race_context.h"
#include "state/level_behaiour.h"
#include "scenes/build_list.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"
#include "../platform/temp_prefs_fixture.h"

using namespace flurry;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct AdTimer : test::TempPrefsFixture {
  std::unique_ptr<Engine> e;
  Ref<MaxAdManager> ads;

  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    Analytics::setDataDir(dir.string());
    RaceRequest::clear();
    AdSandbox::resetStatics();
    AdSandbox::setSettingsPath((dir / AdSandbox::kFileName).string());
    AdSandbox::setHeadless(true);
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
    MyPlayerPrefs::setSelectedLevel(2);
  }
  void TearDown() override {
    e.reset();
    RaceRequest::clear();
    AdSandbox::resetStatics();
    Analytics::setDataDir("");
    TempPrefsFixture::TearDown();
  }
  // The ad service with `flags` applied (as the remote reading would), then the race scene, its
  // race started.
  inGameAd& race(const std::function<void(MaxAdManager&)>& flags) {
    e.reset();
    e = std::make_unique<Engine>();
    scenes::registerGameScenes();
    e->createScene("Boot");
    GameObject* go = GameObject::create("MaxAdManager");
    ads = go->AddComponent<MaxAdManager>();
    ads->admobManager = go->AddComponent<AdmobManager>();
    ads->_gamePlayAdTimeString = "10";
    if (flags) flags(*ads);
    e->frame(kDt);
    EXPECT_TRUE(SceneManager::LoadScene("GamePlay"));
    e->flushSceneLoads();
    for (int i = 0; i < 240 && !(GamePlayManager::instance && GamePlayManager::instance->currentLevel); ++i) e->frame(kDt);
    EXPECT_TRUE(inGameAd::Instance);
    GamePlayManager::instance->startGameplay();
    return *inGameAd::Instance;
  }
  // Game seconds of play (scaled time, so a freeze does not count them); stops early when the
  // game freezes.
  void play(double seconds) {
    const double until = Time::time + seconds;
    for (int i = 0; i < 20000 && Time::time < until; ++i) {
      e->frame(kDt);
      if (Time::timeScale == 0.0f) return;
    }
  }
  // Plays until the countdown shows `left` seconds; the game seconds it took.
  double playUntilLeft(inGameAd& t, int left) {
    const double from = Time::time;
    for (int i = 0; i < 20000 && t.tempInterval != left; ++i) {
      e->frame(kDt);
      if (Time::timeScale == 0.0f) break;
    }
    return Time::time - from;
  }
  void realSeconds(double seconds) {
    for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) e->frame(kDt);
  }
  static bool shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
  static bool shown(const Ref<Transform>& t) { return t && t->gameObject()->activeSelf(); }
  PLayerController& player() {
    GamePlayManager& gm = *GamePlayManager::instance;
    return *gm.playerController[size_t(MyPlayerPrefs::getSelectedPlayer())];
  }
};

}  // namespace

TEST_F(AdTimer, PanelModeFreezesTheGameOnTheRewardPanelWhenDue) {
  inGameAd& t = race({});
  EXPECT_EQ(t.intervalOfAd, 10);
  const double start = Time::time;
  playUntilLeft(t, 1);
  EXPECT_FALSE(shown(t.inGamePanel));
  play(2.0);
  EXPECT_NEAR(Time::time - start, 10.0, 1.0) << "due after 10 s of play";
  EXPECT_TRUE(shown(t.inGamePanel));
  EXPECT_TRUE(Time::isHeld(Hold::RewardPanel));
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(t.tempInterval, 10) << "the countdown starts again";
  t.noThanksButtonClicked();
  EXPECT_TRUE(shown(t.adLoadingPanel)) << "no thanks leads to the interstitial";
  realSeconds(1.2);
  EXPECT_FALSE(shown(t.inGamePanel));
  EXPECT_FALSE(Time::isHeld(Hold::RewardPanel));
}

// A player who taps no thanks again and again while the curtain is up closes the panel once, and
// the next panel still takes a no thanks.
TEST_F(AdTimer, NoThanksTappedOverAndOverClosesThePanelOnce) {
  const std::filesystem::path log = dir / "taps.log";
  ASSERT_TRUE(Log::setFile(log.string()));
  inGameAd& t = race({});
  for (int panel = 0; panel < 2; ++panel) {
    SCOPED_TRACE(panel);
    for (int i = 0; i < 60 * 30 && !shown(t.inGamePanel); ++i) e->frame(kDt);  // through the last curtain too
    ASSERT_TRUE(shown(t.inGamePanel));
    for (int i = 0; i < 80; ++i) {
      t.noThanksButtonClicked();
      e->frame(kDt);
    }
    EXPECT_FALSE(shown(t.inGamePanel));
    EXPECT_FALSE(Time::isHeld(Hold::RewardPanel));
  }
  Log::setFile("");
  std::ifstream in(log);
  std::string line;
  int unheld = 0;
  while (std::getline(in, line))
    if (line.find("released 'reward panel', which was not held") != std::string::npos) ++unheld;
  EXPECT_EQ(unheld, 0) << "a later tap closed the panel again";
}

// The ball reward grows a ball below 1.2 of snow (0.6 below level 5); at 1.2 or more it adds
// nothing, yet the panel closes. With ads off it is granted at once.
TEST_F(AdTimer, TheBallRewardGrowsOnlyASmallBall) {
  inGameAd& t = race({});
  struct Case {
    float snow, after;
  };
  for (Case c : {Case{0.5f, 1.1f}, Case{1.2f, 1.2f}, Case{1.5f, 1.5f}}) {
    SCOPED_TRACE(c.snow);
    t.tempInterval = 1;  // due at the next tick
    play(1.5);
    ASSERT_TRUE(shown(t.inGamePanel));
    ads->disableAllAds36 = true;
    player().trailRenderer->totalLengthDrawn = c.snow;
    t.rewardButtonClicked();
    EXPECT_NEAR(player().trailRenderer->totalLengthDrawn, c.after, 1e-4f);
    EXPECT_FALSE(shown(t.inGamePanel));
    EXPECT_FALSE(Time::isHeld(Hold::RewardPanel));
    ads->disableAllAds36 = false;
  }
  t.tempInterval = 1;
  play(1.5);
  ASSERT_TRUE(shown(t.inGamePanel));
  ads->disableAllAds36 = true;
  const int coins = MyPlayerPrefs::getCoins();
  t.rewardCashClicked();
  EXPECT_EQ(MyPlayerPrefs::getCoins(), coins + 500);
  EXPECT_FALSE(Time::isHeld(Hold::RewardPanel));
}

TEST_F(AdTimer, DirectModeWarnsOnTheLastFiveSecondsThenShowsTheInterstitial) {
  inGameAd& t = race([](MaxAdManager& a) { a.showDirectInterAd = true; });
  playUntilLeft(t, 6);
  EXPECT_FALSE(shown(t.adWarningObject));
  for (int n = 5; n >= 1; --n) {
    EXPECT_NEAR(playUntilLeft(t, n), 1.0, 0.05);
    ASSERT_TRUE(shown(t.adWarningObject));
    EXPECT_EQ(t.adWarning->text, "Ad in " + std::to_string(n));
    EXPECT_NEAR(t.filler->fillAmount, 0.2f * float(5 - n), 0.03f) << "the ring grows 0.2 a second";
  }
  playUntilLeft(t, 10);
  EXPECT_FALSE(shown(t.adWarningObject));
  EXPECT_TRUE(shown(t.adLoadingPanel));
  EXPECT_FALSE(shown(t.inGamePanel));
  EXPECT_EQ(t.filler->fillAmount, 0.0f);
  realSeconds(1.2);
  EXPECT_FALSE(shown(t.adLoadingPanel));
}

TEST_F(AdTimer, ARewardedVideoWithEightSecondsLeftMovesTheNextAdToEighteen) {
  inGameAd& t = race({});
  playUntilLeft(t, 8);
  ads->ShowRewardedAd({});
  EXPECT_EQ(t.tempInterval, 18);
  const double from = Time::time;
  play(30);
  EXPECT_TRUE(shown(t.inGamePanel));
  EXPECT_NEAR(Time::time - from, 18.0, 1.0) << "the next ad comes 18 s after the video";
}

TEST_F(AdTimer, TheRemovalStopsTheTimerForTheScene) {
  inGameAd& t = race({});
  play(12);
  ASSERT_TRUE(shown(t.inGamePanel));
  ads->disableAllAds36 = true;
  t.showRewardedToRemoveAd();
  ads->disableAllAds36 = false;
  EXPECT_TRUE(t.RemoveHalfTime);
  EXPECT_FALSE(shown(t.inGamePanel));
  const int left = t.tempInterval;
  play(25);
  EXPECT_EQ(t.tempInterval, left);
  EXPECT_FALSE(shown(t.inGamePanel));
}

// A pause a second before the ad is due holds everything: its curtain comes and goes and the game
// stays paused, and the panel comes a second after resume.
TEST_F(AdTimer, APauseASecondBeforeTheAdHoldsItUntilResume) {
  inGameAd& t = race({});
  playUntilLeft(t, 1);
  play(0.1);
  GamePlayManager& gm = *GamePlayManager::instance;
  gm.pause();
  EXPECT_TRUE(shown(t.adLoadingPanel)) << "pausing shows an interstitial";
  realSeconds(10);
  EXPECT_FALSE(shown(t.adLoadingPanel));
  EXPECT_TRUE(Time::isHeld(Hold::Pause)) << "the curtain let go of its own freeze only";
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_FALSE(shown(t.inGamePanel));
  EXPECT_EQ(t.tempInterval, 1);
  gm.Resume();
  play(0.5);
  EXPECT_FALSE(shown(t.inGamePanel));
  play(0.6);
  EXPECT_TRUE(shown(t.inGamePanel));
  EXPECT_EQ(t.tempInterval, 10);
}

// Once the race is won, lost or timed out the timer stands, even if something switched it on.
TEST_F(AdTimer, AWinALossAndATimeOutStopTheTimer) {
  for (int outcome = 0; outcome < 3; ++outcome) {
    SCOPED_TRACE(outcome);
    inGameAd& t = race({});
    playUntilLeft(t, 7);
    RaceContext& r = *GamePlayManager::instance->race;
    if (outcome == 0) r.playerFinished();
    if (outcome == 1) r.botFinished(GamePlayManager::instance->ai[0].get());
    if (outcome == 2) r.clockRanOut();
    t.isTimerRunning = true;
    const int left = t.tempInterval;
    Time::resetHolds();  // even with no freeze held
    play(12);
    EXPECT_EQ(t.tempInterval, left);
    EXPECT_FALSE(shown(t.inGamePanel));
  }
}

// The Gold Rush reward pays only a bar that is there and has not paid: with none, the panel
// closes and nothing is paid.
TEST_F(AdTimer, TheGoldRewardWithNoBarClosesThePanelAndPaysNothing) {
  inGameAd& t = race({});
  t.tempInterval = 1;
  play(1.5);
  ASSERT_TRUE(shown(t.inGamePanel));
  ads->disableAllAds36 = true;
  const int coins = MyPlayerPrefs::getCoins();
  t.goldRewarded();
  EXPECT_FALSE(shown(t.inGamePanel));
  EXPECT_FALSE(Time::isHeld(Hold::RewardPanel));
  EXPECT_EQ(MyPlayerPrefs::getCoins(), coins);
}
